#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Where a program's one database connection goes.
struct DbParams {
    QString host = QStringLiteral("localhost");
    QString user = QStringLiteral("root");
    QString password;
    QString database;
    int port = 3306;
};

// One MySQL/MariaDB connection (QMYSQL) under its own connection name. Right after opening
// the connection uses utf8mb4 with Turkish collation so that literals compare the Turkish way.
// Values always go in as bound parameters ("?" placeholders), never spliced into SQL text.
class Db {
public:
    explicit Db(const QString& connectionName = QString());
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens the connection; on failure returns false and *error holds the server's message.
    // With createDatabase the database is created first (utf8mb4) when it does not exist.
    bool open(const DbParams& params, QString* error = nullptr, bool createDatabase = false);
    void close();
    bool isOpen() const;
    // Cheap liveness probe ("select 1"); false when the server is gone.
    bool ping();

    const DbParams& params() const { return m_params; }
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
    QString m_name;
    DbParams m_params;
};

// Runs a script of several statements separated by ";" (quotes, backquotes and comments
// respected). Stops at the first failing statement and reports it unless keepGoing.
bool runSqlScript(const Db& db, const QString& script, QString* error = nullptr, bool keepGoing = false);
// The statements of a script as runSqlScript cuts them.
QStringList splitSqlScript(const QString& script);
