/*
 * Opens and drives one named QMYSQL connection over a list of servers, and runs statements on it.
 * open parses the host list with dbServerList, then connectFrom goes round the servers starting at
 * m_current, and openServer connects, checks that a cluster node is ready, creates the database
 * when asked and sets the Turkish collation. exec runs a statement, repeats it after a deadlock,
 * and with failover on moves the connection to the next server and repeats only a read.
 * splitSqlScript and runSqlScript cut a script at semicolons and run the pieces on the same
 * connection.
 */
#include "Db.h"

#include "QuotedIdentifier.h"
#include "SqlRunner.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlError>
#include <QThread>

namespace {
// The atomic counter gives every unnamed Db its own Qt connection name ("db-0", "db-1", ...), even
// when several threads create them.
QString uniqueName() {
    static QAtomicInt counter;
    return QStringLiteral("db-%1").arg(counter.fetchAndAddRelaxed(1));
}

constexpr int DeadlockHatasi = 1213;   // also a write that lost a cluster certification
// Tries in all, the first one included: at most four repeats.
constexpr int DeadlockDenemesi = 5;

// Statements that change nothing and may simply run again on another server.
bool saltOkuma(const QString& sql) {
    // Only a statement that begins with one of these words counts as a read; the second pattern
    // excludes locking reads and writes to files, so "select ... for update" is not repeated
    // elsewhere.
    static const QRegularExpression re(QStringLiteral("^\\s*(select|show|describe|desc|explain)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kilit(QStringLiteral("\\bfor\\s+update\\b|\\binto\\s+(out|dump)file\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch() && !kilit.match(sql).hasMatch();
}
} // namespace

// Example with defaultPort 3306: "node1, node2:3307" gives {node1, 3306} and {node2, 3307}. An
// entry with two or more colons and no brackets, such as "::1", stays whole as the host with the
// default port.
QList<DbServer> dbServerList(const QString& hostList, int defaultPort, QString* error) {
    QList<DbServer> out;
    const QStringList parts = hostList.split(QLatin1Char(','));
    for (const QString& raw : parts) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty()) {
            if (parts.size() == 1) break;   // an empty setting: the client's default host
            if (error) *error = QStringLiteral("Sunucu listesinde boş bir sunucu adı var: \"%1\"").arg(hostList);
            return {};
        }
        DbServer s{entry, defaultPort};
        QString portText;
        if (entry.startsWith(QLatin1Char('['))) {   // [IPv6]:port
            const int end = entry.indexOf(QLatin1Char(']'));
            // After the closing bracket only the end of the entry or ":" may follow.
            if (end < 0 || (end + 1 < entry.size() && entry[end + 1] != QLatin1Char(':'))) {
                if (error) *error = QStringLiteral("Sunucu adı hatalı: \"%1\"").arg(entry);
                return {};
            }
            s.host = entry.mid(1, end - 1);
            if (end + 1 < entry.size()) portText = entry.mid(end + 2);
        } else if (entry.count(QLatin1Char(':')) == 1) {
            s.host = entry.section(QLatin1Char(':'), 0, 0).trimmed();
            portText = entry.section(QLatin1Char(':'), 1).trimmed();
        }
        // portText stays null when the entry named no port, and then the default port is kept.
        if (!portText.isNull()) {
            bool ok = false;
            s.port = portText.toInt(&ok);
            // The empty-host check rejects entries such as ":3307" or "[]:3307".
            if (!ok || s.port < 1 || s.port > 65535 || s.host.isEmpty()) {
                if (error) *error = QStringLiteral("Sunucu adı veya port hatalı: \"%1\"").arg(entry);
                return {};
            }
        }
        out << s;
    }
    // Reached only for the one empty setting, so a successful result is never empty.
    if (out.isEmpty()) out << DbServer{hostList.trimmed(), defaultPort};
    return out;
}

Db::Db(const QString& connectionName) : m_name(connectionName.isEmpty() ? uniqueName() : connectionName) {}

// Removing the name from Qt's registry lets a later Db use the same connection name again.
Db::~Db() {
    close();
    QSqlDatabase::removeDatabase(m_name);
}

bool Db::open(const DbParams& params, QString* error, bool createDatabase) {
    close();
    // Compared before m_params is overwritten: the server index is kept only when the same list is
    // opened again.
    const bool sameList = m_params.host == params.host && m_params.port == params.port;
    m_params = params;
    m_createDatabase = createDatabase;
    QString listError;
    m_servers = dbServerList(params.host, params.port, &listError);
    if (m_servers.isEmpty()) {
        if (error) *error = listError;
        return false;
    }
    // A program that reconnects starts with the server it was on: it stays there while it answers.
    if (!sameList || m_current >= m_servers.size()) m_current = 0;
    return connectFrom(m_current, error);
}

// Goes round the list from first; with three servers and first = 2 it tries 2, 0, 1. The server
// that answers becomes m_current; server names prefix the messages only when there are several
// servers.
bool Db::connectFrom(int first, QString* error) const {
    QStringList errors;
    for (int i = 0; i < m_servers.size(); ++i) {
        const int k = (first + i) % m_servers.size();
        QString e;
        if (openServer(m_servers[k], &e)) {
            m_current = k;
            return true;
        }
        errors << (m_servers.size() > 1 ? QStringLiteral("%1:%2: %3").arg(m_servers[k].host).arg(m_servers[k].port).arg(e)
                                        : e);
    }
    if (error) *error = errors.join(QStringLiteral("; "));
    return false;
}

bool Db::openServer(const DbServer& server, QString* error) const {
    // The QMYSQL connection is registered once under m_name and reused; every setting is written
    // again because the host changes between servers.
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    if (!db.isValid()) {
        if (error) *error = QStringLiteral("MySQL sürücüsü (QMYSQL) yüklenemedi");
        return false;
    }
    if (db.isOpen()) db.close();
    db.setHostName(server.host);
    db.setUserName(m_params.user);
    db.setPassword(m_params.password);
    db.setPort(server.port);
    // Short timeouts let a dead server fail within seconds so the next one is tried.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5;MYSQL_OPT_READ_TIMEOUT=30;MYSQL_OPT_WRITE_TIMEOUT=30"));
    // With createDatabase the connection opens without a database, since it may not exist yet; it
    // is selected by USE below.
    db.setDatabaseName(m_createDatabase ? QString() : m_params.database);
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    // A cluster node that has lost the majority (or is still joining) takes no statements: it
    // counts as not answering. A server outside a cluster (wsrep off, or no such variable) is ready.
    const bool kumede = q.exec(QStringLiteral("select @@wsrep_on")) && q.next() && q.value(0).toInt() == 1;
    if (kumede && !(q.exec(QStringLiteral("show status like 'wsrep_ready'")) && q.next() &&
                    q.value(1).toString().compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0)) {
        if (error) *error = QStringLiteral("küme düğümü hazır değil (çoğunluktan ayrı ya da katılıyor)");
        db.close();
        return false;
    }
    if (m_createDatabase && !m_params.database.isEmpty()) {
        if (!q.exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci")
                        .arg(quotedIdentifier(m_params.database))) ||
            !q.exec(QStringLiteral("USE %1").arg(quotedIdentifier(m_params.database)))) {
            if (error) *error = q.lastError().text();
            db.close();
            return false;
        }
    }
    // The results of these two statements are not checked.
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
    q.exec(QStringLiteral("SET collation_connection=utf8mb4_turkish_ci"));
    return true;
}

DbParams Db::nodeParams() const {
    DbParams p = m_params;
    // Before a successful open the server list can be empty; then the parameters come back
    // unchanged.
    if (m_current < m_servers.size()) {
        p.host = m_servers[m_current].host;
        p.port = m_servers[m_current].port;
    }
    return p;
}

// Moves the connection only when failover is on, there is a second server and BaglantiKoptuMu
// accepts the error number; the search starts at the server after the current one.
bool Db::failOver(int errorNumber) const {
    if (!m_failover || m_servers.size() < 2) return false;
    if (!BaglantiKoptuMu(errorNumber)) return false;
    return connectFrom((m_current + 1) % m_servers.size(), nullptr);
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

// once prepares and binds positionally when there are binds, otherwise runs the text directly. A
// lost deadlock is repeated after 10, 20, 30 and 40 ms. failOver is evaluated before saltOkuma, so
// a failed write also moves the connection, but only a read is run again, on a fresh query of the
// new server.
bool Db::exec(QSqlQuery& q, const QString& sql, const QVariantList& binds, QString* error, int* errorNumber) const {
    auto once = [&] {
        if (binds.isEmpty()) return q.exec(sql);
        if (!q.prepare(sql)) return false;
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
        return q.exec();
    };
    bool ok = once();
    // Statements run one at a time (auto-commit): one that lost a deadlock or a cluster
    // certification was rolled back whole and can simply run again.
    for (int i = 1; !ok && i < DeadlockDenemesi && q.lastError().nativeErrorCode().toInt() == DeadlockHatasi; ++i) {
        QThread::msleep(10 * i);
        ok = once();
    }
    if (!ok && failOver(q.lastError().nativeErrorCode().toInt()) && saltOkuma(sql)) {
        q = QSqlQuery(database());
        ok = once();
    }
    if (!ok) {
        if (error) *error = q.lastError().text();
        // The error number is the driver's native code; it is 0 when that code is not numeric.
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
    // An invalid QVariant both for a failed statement and for an empty result.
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
            // The inner loop stops on the newline and the for loop's ++i then skips it, so the
            // newline is appended here.
            cur += QLatin1Char('\n');
        } else if (c == QLatin1Char('#')) {
            while (i < n && script[i] != QLatin1Char('\n')) ++i;
            cur += QLatin1Char('\n');
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const int end = script.indexOf(QLatin1String("*/"), i + 2);
            // i lands on the closing '/' and the for loop steps past it; an unclosed block comment
            // takes the rest of the script.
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

// The statements go straight to one QSqlQuery, without exec's deadlock repeats or failover. Only
// the first failure is reported, and only when *error starts empty; the statement is cut to 200
// characters in the message.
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
