/*
 * Sends rows to MySQL as multi-row statements: the head, then the tuple repeated once per row and
 * joined by commas, then the tail, with all values bound as parameters. The caller collects each
 * row's values, calls rowDone after each row and calls finish at the end. A full batch is written
 * as soon as rowsPerStatement rows are pending. write uses the client library's prepared
 * statements when a client connection is available and Db::run with the statement text otherwise.
 */
#include "BulkStatement.h"

#include "Db.h"
#include "MysqlBaglantisi.h"
#include "MysqlDegerleri.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <cstring>
#include <mysql.h>
#include <vector>

namespace {
// Process-wide switch set by setClientApi; when it is false, every batch goes through Db::run.
bool istemciApisi = true;
const unsigned DeadlockHatasi = 1213;
const int Deneme = 3;

// The client library's connection, when the bulk statements may use it.
MYSQL* istemciBaglantisi(const Db& db) { return istemciApisi ? mysqlBaglantisi(db) : nullptr; }

QString hataMetni(MYSQL_STMT* st) {
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(mysql_stmt_error(st))).arg(mysql_stmt_errno(st));
}

MYSQL_STMT* hazirla(MYSQL* m, const QString& sql, QString* error) {
    MYSQL_STMT* st = mysql_stmt_init(m);
    if (!st) {
        if (error) *error = QString::fromUtf8(mysql_error(m));
        return nullptr;
    }
    const QByteArray s = sql.toUtf8();
    if (mysql_stmt_prepare(st, s.constData(), static_cast<unsigned long>(s.size())) != 0) {
        if (error) *error = hataMetni(st);
        mysql_stmt_close(st);
        return nullptr;
    }
    return st;
}

// Binds values[from .. from+count) and runs the statement.
bool calistir(MYSQL_STMT* st, const QVector<QVariant>& values, qsizetype from, qsizetype count, QString* error) {
    if (mysql_stmt_param_count(st) != static_cast<unsigned long>(count)) {
        if (error) *error = QStringLiteral("toplu komut: %1 değer bekleniyordu, %2 verildi").arg(mysql_stmt_param_count(st)).arg(count);
        return false;
    }
    MysqlDegerleri b(values.constData() + from, count);
    if (mysql_stmt_bind_param(st, b.bind()) != 0) {
        if (error) *error = hataMetni(st);
        return false;
    }
    // One statement at a time (auto-commit): one that lost a deadlock was rolled back whole.
    for (int i = 0;; ++i) {
        // A deadlock gets up to three executions, with sleeps of 10 ms and then 20 ms in between;
        // any other error ends the loop at once.
        if (mysql_stmt_execute(st) == 0) return true;
        if (mysql_stmt_errno(st) != DeadlockHatasi || i + 1 >= Deneme) break;
        QThread::msleep(10 * (i + 1));
    }
    if (error) *error = hataMetni(st);
    return false;
}
} // namespace

BulkStatement::BulkStatement(const Db& db, QString head, QString tuple, int columns, int rowsPerStatement, QString tail)
    : m_db(db), m_head(std::move(head)), m_tuple(std::move(tuple)), m_tail(std::move(tail)), m_columns(columns),
      m_rowsPerStatement(qMax(1, rowsPerStatement)) {
    // Reserves one full batch of values, e.g. 4 columns and 100 rows reserve 400.
    m_values.reserve(qsizetype(m_columns) * m_rowsPerStatement);
}

BulkStatement::~BulkStatement() {
    if (m_fullStatement) mysql_stmt_close(static_cast<MYSQL_STMT*>(m_fullStatement));
}

void BulkStatement::setClientApi(bool on) { istemciApisi = on; }

st_mysql* BulkStatement::clientConnection(const Db& db) { return istemciBaglantisi(db); }

// For example, tuple "(?,?)" with rows 3 gives head + "(?,?),(?,?),(?,?)" + tail.
QString BulkStatement::sql(int rows) const {
    QString s;
    s.reserve(m_head.size() + rows * (m_tuple.size() + 1));
    s += m_head;
    for (int i = 0; i < rows; ++i) {
        if (i) s += QLatin1Char(',');
        s += m_tuple;
    }
    s += m_tail;
    return s;
}

bool BulkStatement::rowDone(QString* error) {
    ++m_rows;
    return m_rows < m_rowsPerStatement || write(m_rows, error);
}

bool BulkStatement::finish(QString* error) { return m_rows == 0 || write(m_rows, error); }

bool BulkStatement::write(int rows, QString* error) {
    bool ok;
    if (MYSQL* m = istemciBaglantisi(m_db)) {
        MYSQL_STMT* st = nullptr;
        // The full-size statement is prepared once, kept in m_fullStatement and closed by the
        // destructor. A smaller final batch is prepared, run and closed each time.
        const bool tam = rows == m_rowsPerStatement;
        if (tam && m_fullStatement) {
            st = static_cast<MYSQL_STMT*>(m_fullStatement);
        } else {
            st = hazirla(m, sql(rows), error);
            if (tam) m_fullStatement = st;
        }
        ok = st && calistir(st, m_values, 0, m_values.size(), error);
        if (st && !tam) mysql_stmt_close(st);
    } else {
        ok = m_db.run(sql(rows), QVariantList(m_values.begin(), m_values.end()), error);
    }
    if (ok) m_written += rows;
    // Pending values and the row count are cleared whether or not the write succeeded; m_written
    // counts only rows that were written.
    m_values.clear();
    m_rows = 0;
    return ok;
}
