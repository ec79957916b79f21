#pragma once
#include "Db.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

// A database connection of its own on a thread of its own, for reads that must not hold up the
// window (a live list refreshed every few seconds). calistir(is, bitti) runs is(db) on that thread
// and then bitti() on the caller's thread. One job at a time: while one runs another is refused,
// and a periodic refresh simply tries again on its next tick. The connection is opened at the first
// job (with the caller's server list and failover on), and opened afresh after a job that failed:
// a server that restarted meanwhile has dropped it.
class ArkaPlanDb : public QObject {
public:
    explicit ArkaPlanDb(const DbParams& baglanti, QObject* parent = nullptr);
    ~ArkaPlanDb() override;   // waits for the running job

    // is gets the open connection, or nullptr and the reason when it could not be opened; it
    // returns false when its statements failed.
    using Is = std::function<bool(Db* db, const QString& baglantiHatasi)>;
    bool calistir(Is is, std::function<void()> bitti);
    bool mesgul() const { return m_mesgul; }

private:
    DbParams m_baglanti;
    QThread m_is;
    QObject* m_isci;              // lives on m_is; the connection is created and dropped there
    std::shared_ptr<Db> m_db;     // touched only on m_is
    bool m_mesgul = false;
};
