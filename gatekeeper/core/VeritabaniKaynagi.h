#pragma once
#include "GecisKaynagi.h"
#include "HazirSorgu.h"

#include <map>
#include <memory>

class Db;

// The decision's statements on the database: each kind prepared once on the connection and run
// again with new bound values; its rows are read out and the result set released.
class VeritabaniKaynagi : public GecisKaynagi {
public:
    explicit VeritabaniKaynagi(Db& db) : m_db(db) {}

    std::optional<GecisSatirlari> oku(GecisSorgulari::Tur tur, const QVariantList& binds,
                                     const QString& kolon) override;
    bool yaz(GecisSorgulari::Tur tur, const QVariantList& binds) override;
    // The same inside a transaction: a lost deadlock is left to the transaction's owner.
    bool islemdeYaz(GecisSorgulari::Tur tur, const QVariantList& binds);

    // MySQL error number of the last failed statement (0 when the last one succeeded).
    int sonHataNo() const { return m_sonHataNo; }
    // Forgets the prepared statements (after the connection was closed and opened again).
    void unut() { m_hazirlar.clear(); }

private:
    HazirSorgu& hazir(GecisSorgulari::Tur tur, const QString& kolon);

    Db& m_db;
    std::map<std::pair<int, QString>, std::unique_ptr<HazirSorgu>> m_hazirlar;
    int m_sonHataNo = 0;
};
