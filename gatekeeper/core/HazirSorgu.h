#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <optional>

class Db;

// One statement of the decision's hot path, prepared once on the connection and run again and
// again with new bound values. A failure is logged to Log.ini (SqlHataYaz) and the statement is
// prepared afresh the next time. A handle left over from a connection that was closed and
// opened again is prepared afresh on the current connection before the statement is judged.
class HazirSorgu {
public:
    HazirSorgu(const Db& db, QString sql);

    // Select: runs the statement and returns the number of rows (the driver reports it for
    // every select), -1 on failure.
    int ac(const QVariantList& binds);
    // Insert or update: returns the number of affected rows, -1 on failure. Inside a transaction
    // (islemde) a lost deadlock is not run again here: the server rolled back the whole
    // transaction, which its owner runs again.
    int calistir(const QVariantList& binds, bool islemde = false);

    QSqlQuery& q() { return *m_q; }
    // Releases the result set (the query stays prepared).
    void kapat();
    void unutulsun() { m_q.reset(); }   // forget the prepared form
    const QString& sql() const { return m_sql; }
    // MySQL error number of the last failure (0 when none or not from the server).
    int sonHataNo() const { return m_sonHataNo; }

private:
    bool yurut(const QVariantList& binds, bool islemde = false);
    bool hazirlaVeYurut(const QVariantList& binds);

    const Db& m_db;
    QString m_sql;
    std::optional<QSqlQuery> m_q;
    int m_sonHataNo = 0;
};
