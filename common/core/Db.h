#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Where a program's one database connection goes. host may name several servers separated by
// commas ("node1, node2:3307"): the connection tries them in order and, when its server is lost,
// goes on with the next that answers. A server without its own port takes port.
struct DbParams {
    QString host = QStringLiteral("localhost");
    QString user = QStringLiteral("root");
    QString password;
    QString database;
    int port = 3306;
};

// One server of a host list.
struct DbServer {
    QString host;
    int port = 3306;
    bool operator==(const DbServer&) const = default;
};
// The servers of a host list in their order; *error says which entry is malformed (then the
// list is empty). "[::1]:3307" gives an IPv6 address with a port.
QList<DbServer> dbServerList(const QString& hostList, int defaultPort, QString* error = nullptr);

// One MySQL/MariaDB connection (QMYSQL) under its own connection name. Right after opening
// the connection uses utf8mb4 with Turkish collation so that literals compare the Turkish way.
// Values always go in as bound parameters ("?" placeholders), never spliced into SQL text.
class Db {
public:
    explicit Db(const QString& connectionName = QString());
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens the connection to the first server of the list that answers (after a lost server:
    // starting with the one after it); on failure returns false and *error holds each server's
    // message. With createDatabase the database is created first (utf8mb4) when it does not exist.
    bool open(const DbParams& params, QString* error = nullptr, bool createDatabase = false);
    void close();
    bool isOpen() const;
    // Cheap liveness probe ("select 1"); false when the server is gone.
    bool ping();

    // What open() was given (the whole server list).
    const DbParams& params() const { return m_params; }
    // The server this connection is on, as a single host and port: for the tools and scripts
    // that connect by themselves (backup, report scripts) so that they work on the same node.
    DbParams nodeParams() const;

    // With failover on, a statement that finds the server gone moves the connection to the next
    // server of the list that answers; a read (select, show) is then run again there, a write is
    // reported failed (it may have taken effect before the server went). Off by default: a
    // program that keeps prepared statements reconnects by itself.
    void setFailover(bool on) { m_failover = on; }
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    // A fresh query on this connection.
    QSqlQuery query() const;

    // Prepares and runs sql with binds (positional, in order). On failure returns false and
    // fills *error (server message) and *errorNumber (MySQL error number) when given.
    bool exec(QSqlQuery& q, const QString& sql, const QVariantList& binds = {}, QString* error = nullptr,
              int* errorNumber = nullptr) const;
    // Runs a statement without result rows; throws nothing, returns false on failure.
    bool run(const QString& sql, const QVariantList& binds = {}, QString* error = nullptr) const;
    // First column of the first row, or an invalid QVariant when there is no row or it fails.
    QVariant scalar(const QString& sql, const QVariantList& binds = {}, QString* error = nullptr) const;

private:
    bool connectFrom(int first, QString* error) const;
    bool openServer(const DbServer& server, QString* error) const;
    bool failOver(int errorNumber) const;

    QString m_name;
    DbParams m_params;
    QList<DbServer> m_servers;
    mutable int m_current = 0;   // index of the server in use (or last used)
    bool m_createDatabase = false;
    bool m_failover = false;
};

// Runs a script of several statements separated by ";" (quotes, backquotes and comments
// respected). Stops at the first failing statement and reports it unless keepGoing.
bool runSqlScript(const Db& db, const QString& script, QString* error = nullptr, bool keepGoing = false);
// The statements of a script as runSqlScript cuts them.
QStringList splitSqlScript(const QString& script);
