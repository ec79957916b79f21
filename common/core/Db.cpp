#include "Db.h"

#include "QuotedIdentifier.h"

#include <QAtomicInt>
#include <QSqlError>

namespace {
QString uniqueName() {
    static QAtomicInt counter;
    return QStringLiteral("db-%1").arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

Db::Db(const QString& connectionName) : m_name(connectionName.isEmpty() ? uniqueName() : connectionName) {}

Db::~Db() {
    close();
    QSqlDatabase::removeDatabase(m_name);
}

bool Db::open(const DbParams& params, QString* error, bool createDatabase) {
    close();
    m_params = params;
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    if (!db.isValid()) {
        if (error) *error = QStringLiteral("MySQL sürücüsü (QMYSQL) yüklenemedi");
        return false;
    }
    db.setHostName(params.host);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setPort(params.port);
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5;MYSQL_OPT_READ_TIMEOUT=30;MYSQL_OPT_WRITE_TIMEOUT=30"));
    db.setDatabaseName(createDatabase ? QString() : params.database);
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    if (createDatabase && !params.database.isEmpty()) {
        if (!q.exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci")
                        .arg(quotedIdentifier(params.database))) ||
            !q.exec(QStringLiteral("USE %1").arg(quotedIdentifier(params.database)))) {
            if (error) *error = q.lastError().text();
            db.close();
            return false;
        }
    }
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
    q.exec(QStringLiteral("SET collation_connection=utf8mb4_turkish_ci"));
    return true;
}

void Db::close() {
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) db.close();
    }
}

bool Db::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

bool Db::ping() {
    if (!isOpen()) return false;
    QSqlQuery q(database());
    return q.exec(QStringLiteral("select 1")) && q.next();
}

QSqlDatabase Db::database() const { return QSqlDatabase::database(m_name, false); }

QSqlQuery Db::query() const { return QSqlQuery(database()); }

bool Db::exec(QSqlQuery& q, const QString& sql, const QVariantList& binds, QString* error, int* errorNumber) const {
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
            ok = q.exec();
        }
    }
    if (!ok) {
        if (error) *error = q.lastError().text();
        if (errorNumber) *errorNumber = q.lastError().nativeErrorCode().toInt();
    }
    return ok;
}

bool Db::run(const QString& sql, const QVariantList& binds, QString* error) const {
    QSqlQuery q = query();
    return exec(q, sql, binds, error);
}

QVariant Db::scalar(const QString& sql, const QVariantList& binds, QString* error) const {
    QSqlQuery q = query();
    if (!exec(q, sql, binds, error) || !q.next()) return {};
    return q.value(0);
}

QStringList splitSqlScript(const QString& script) {
    QStringList out;
    QString cur;
    QChar quote;
    const int n = script.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (!quote.isNull()) {
            cur += c;
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && i + 1 < n) {
                cur += script[++i];
            } else if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            while (i < n && script[i] != QLatin1Char('\n')) ++i;
            cur += QLatin1Char('\n');
        } else if (c == QLatin1Char('#')) {
            while (i < n && script[i] != QLatin1Char('\n')) ++i;
            cur += QLatin1Char('\n');
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const int end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            cur += QLatin1Char(' ');
        } else if (c == QLatin1Char(';')) {
            if (!cur.trimmed().isEmpty()) out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

bool runSqlScript(const Db& db, const QString& script, QString* error, bool keepGoing) {
    bool allOk = true;
    QSqlQuery q = db.query();
    for (const QString& stmt : splitSqlScript(script)) {
        if (!q.exec(stmt)) {
            allOk = false;
            if (error && error->isEmpty())
                *error = q.lastError().text() + QStringLiteral(" [") + stmt.left(200) + QLatin1Char(']');
            if (!keepGoing) return false;
        }
    }
    return allOk;
}
