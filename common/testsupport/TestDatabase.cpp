/*
 * Builds a throwaway database for one test. create picks a name from the process id and a random
 * number, opens it through Db, then runs db/shared_schema.sql, Guncelle and db/demo.sql as the
 * Content asks. Each step stops at the first failure, with m_error set and m_ok left false.
 * Scripts are read from the source tree and passed through motorla with the chosen engine before
 * they run. The destructor drops the database whenever the connection is open, so a half-built
 * database is removed too.
 */
#include "TestDatabase.h"

#include "core/GenelAyarlar.h"
#include "core/Schema.h"
#include "core/TabloMotoru.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

DbParams TestDatabase::serverParams() {
    DbParams p;
    p.host = qEnvironmentVariable("WARDEN_TEST_DB_HOST", QStringLiteral("127.0.0.1"));
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so both
    // cases fall back to 3306.
    p.port = qEnvironmentVariableIntValue("WARDEN_TEST_DB_PORT");
    if (p.port == 0) p.port = 3306;
    p.user = qEnvironmentVariable("WARDEN_TEST_DB_USER", QStringLiteral("root"));
    p.password = qEnvironmentVariable("WARDEN_TEST_DB_PASSWORD");
    return p;
}

QString TestDatabase::sourceFile(const QString& relative) {
    return qEnvironmentVariable("SUITE_SOURCE_DIR", QStringLiteral(SUITE_SOURCE_DIR)) + QLatin1Char('/') + relative;
}

QString TestDatabase::readSourceFile(const QString& relative) {
    QFile f(sourceFile(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

TestDatabase::TestDatabase(Content content) : m_engine(engine()) { create(content, serverParams()); }

TestDatabase::TestDatabase(Content content, const DbParams& server, const QString& engine) : m_engine(engine) {
    create(content, server);
}

void TestDatabase::create(Content content, const DbParams& server) {
    m_params = server;
    // Example: pid 4321 and a random 123456789 give t_4321_23456789, because the modulo keeps at
    // most eight digits, so parallel tests rarely pick the same name.
    m_params.database = QStringLiteral("t_%1_%2")
                            .arg(QCoreApplication::applicationPid())
                            .arg(QRandomGenerator::global()->generate() % 100000000u);
    m_db = std::make_unique<Db>();
    if (!m_db->open(m_params, &m_error, true)) {
        // Wraps the driver's message with host and port, so a failing test names the server it
        // could not reach.
        m_error = QStringLiteral("test server %1:%2: %3").arg(m_params.host).arg(m_params.port).arg(m_error);
        return;
    }
    // Empty stops after opening; every other Content starts with the shared schema.
    if (content != Empty && !runSourceScript(QStringLiteral("db/shared_schema.sql"))) return;
    if (content == SharedTablesAndDemo || content == SharedTablesUpgraded) {
        try {
            // Guncelle can fail in two ways, through its report or by throwing SqlFailure, and
            // both leave the object not ok.
            const SchemaReport report = Guncelle(*m_db, false, false);
            if (!allOk(report)) {
                m_error = QStringLiteral("schema upgrade failed");
                return;
            }
        } catch (const SqlFailure& e) {
            m_error = QString::fromStdString(e.what());
            return;
        }
    }
    if (content == SharedTablesAndDemo && !runSourceScript(QStringLiteral("db/demo.sql"))) return;
    m_ok = true;
}

bool TestDatabase::runSourceScript(const QString& relative) {
    const QString script = readSourceFile(relative);
    // An unreadable file and an empty file are both treated as a failed step, and the message
    // names the full path.
    if (script.isEmpty()) {
        m_error = QStringLiteral("cannot read %1").arg(sourceFile(relative));
        return false;
    }
    return runSqlScript(*m_db, motorla(script, m_engine), &m_error);
}

QString TestDatabase::engine() {
    // An empty result from tabloMotoruAdi falls back to MyISAM.
    const QString e = tabloMotoruAdi(qEnvironmentVariable("WARDEN_TEST_DB_ENGINE"));
    return e.isEmpty() ? QStringLiteral("MyISAM") : e;
}

TestDatabase::~TestDatabase() {
    // When open failed there is no connection and nothing to drop; the name is backtick-quoted.
    if (m_db && m_db->isOpen()) m_db->run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_params.database));
}

bool TestDatabase::writeSettingsFile(const QString& folder, const QString& more) const {
    QFile ini(folder + QStringLiteral("/Ayarlar.ini"));
    // The owner-only permissions are set right after opening, before any password bytes are
    // written.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    // The three-argument arg fills %3, %4 and %5 in one pass, so a user or password that itself
    // contains "%5" is not substituted again. Lines end in CRLF, and the result is true only if
    // every Latin-1 byte was written.
    const QByteArray b = (QStringLiteral("[Database]\r\nHostName=%1\r\nPort=%2\r\nUserName=%3\r\nPassWord=%4\r\n"
                                         "Database=%5\r\n")
                              .arg(m_params.host)
                              .arg(m_params.port)
                              .arg(m_params.user, m_params.password, m_params.database) +
                          more)
                             .toLatin1();
    return ini.write(b) == b.size();
}
