#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

class Db;
struct st_mysql;

// A statement over many rows with bound values, for the bulk jobs (the attendance computation's
// rows, processed passes): multi-row INSERTs, or "where id in (...)" lists. On a MySQL/MariaDB
// connection the values go straight into the client library's prepared statement (QSqlQuery's
// binding costs more than the insert itself at tens of thousands of rows); the statement of a
// full batch is prepared once and run again for every batch. Other drivers get the same
// statements through Db::run.
//
//   BulkStatement b(db, "insert into t (a, b, c) values ", "(?, ?, '1')", 2);
//   for (...) { b << a << b; if (!b.rowDone(&error)) ...; }
//   if (!b.finish(&error)) ...
//   BulkStatement d(db, "delete from t where id in (", "?", 1, 3000, ")");
//
// Values: integers, texts, null (an invalid or null QVariant); anything else is sent as its text.
class BulkStatement {
public:
    // The statement is `head`, then `tuple` once per row (comma-separated), then `tail`; `tuple`
    // holds `columns` "?".
    BulkStatement(const Db& db, QString head, QString tuple, int columns, int rowsPerStatement = 1000,
                  QString tail = QString());
    ~BulkStatement();
    BulkStatement(const BulkStatement&) = delete;
    BulkStatement& operator=(const BulkStatement&) = delete;

    BulkStatement& operator<<(const QVariant& v) {
        m_values.append(v);
        return *this;
    }
    // A row is complete; writes the batch when it is full. False with *error when that failed
    // (the rows of the failed batch are not written; earlier batches are).
    bool rowDone(QString* error);
    // Writes what is left.
    bool finish(QString* error);
    int rowsWritten() const { return m_written; }

    // Off: every driver's path (Db::run with QSqlQuery's binding). For the benchmarks, which
    // compare the two in one run.
    static void setClientApi(bool on);
    // The client library's connection of db when the bulk statements go through it (MySQL
    // driver, client API on); null otherwise. For bulk reads next to the bulk writes.
    static st_mysql* clientConnection(const Db& db);

private:
    bool write(int rows, QString* error);
    QString sql(int rows) const;

    const Db& m_db;
    QString m_head, m_tuple, m_tail;
    int m_columns, m_rowsPerStatement, m_rows = 0, m_written = 0;
    QVector<QVariant> m_values;
    void* m_fullStatement = nullptr;   // MYSQL_STMT* of a full batch, prepared on first use
};
