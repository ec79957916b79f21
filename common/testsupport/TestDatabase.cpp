#include "TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

DbParams TestDatabase::serverParams() {
    DbParams p;
    p.host = qEnvironmentVariable("WARDEN_TEST_DB_HOST", QStringLiteral("127.0.0.1"));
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

TestDatabase::TestDatabase(Content content) {
    m_params = serverParams();
    m_params.database = QStringLiteral("t_%1_%2")
                            .arg(QCoreApplication::applicationPid())
                            .arg(QRandomGenerator::global()->generate() % 100000000u);
    m_db = std::make_unique<Db>();
    if (!m_db->open(m_params, &m_error, true)) {
        m_error = QStringLiteral("test server %1:%2: %3").arg(m_params.host).arg(m_params.port).arg(m_error);
        return;
    }
    const char* files[] = {"db/shared_schema.sql", "db/demo.sql"};
    const int count = content == Empty ? 0 : content == SharedTables ? 1 : 2;
    for (int i = 0; i < count; ++i) {
        const QString script = readSourceFile(QString::fromLatin1(files[i]));
        if (script.isEmpty()) {
            m_error = QStringLiteral("cannot read %1").arg(sourceFile(QString::fromLatin1(files[i])));
            return;
        }
        if (!runSqlScript(*m_db, script, &m_error)) return;
    }
    m_ok = true;
}

TestDatabase::~TestDatabase() {
    if (m_db && m_db->isOpen()) m_db->run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_params.database));
}
