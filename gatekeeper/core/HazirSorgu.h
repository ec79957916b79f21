#pragma once
#include "core/IstemciKomutu.h"

#include <QString>
#include <QVariantList>

#include <vector>

class Db;

// One statement of the decision's hot path, prepared once on the connection and run again and
// again with new bound values (in the client library: one round trip a run). A failure is logged
// to Log.ini (SqlHataYaz) and the statement is prepared afresh the next time. A handle left over
// from a connection that was closed and opened again is prepared afresh on the current connection
// before the statement is judged.
class HazirSorgu {
public:
    HazirSorgu(const Db& db, QString sql);

    // Select: runs the statement and returns the number of rows, -1 on failure; the rows stay
    // in satirlar() until the next run or kapat().
    int ac(const QVariantList& binds);
    // Insert or update: returns the number of affected rows, -1 on failure. Inside a transaction
    // (islemde) a lost deadlock is not run again here: the server rolled back the whole
    // transaction, which its owner runs again.
    int calistir(const QVariantList& binds, bool islemde = false);

    std::vector<QVariantList>& satirlar() { return m_komut.satirlar(); }
    // Releases the rows (the statement stays prepared).
    void kapat() { m_komut.satirlariBirak(); }
    const QString& sql() const { return m_komut.sql(); }
    // MySQL error number of the last failure (0 when none or not from the server).
    int sonHataNo() const { return m_sonHataNo; }

private:
    bool yurut(const QVariantList& binds, bool islemde = false);

    IstemciKomutu m_komut;
    int m_sonHataNo = 0;
};
