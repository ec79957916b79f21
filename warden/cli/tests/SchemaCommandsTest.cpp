#include "WardenProcess.h"

// initdb and schema run as the real program, against a database of their own on the test server.
using namespace CliTest;

TEST(WardenSchemaCommands, InitdbCreatesEverythingAndASecondRunHasNothingToDo) {
    Folder folder;
    const Result first = folder.warden({QStringLiteral("initdb")});
    ASSERT_EQ(first.exitCode, 0) << show(first);
    EXPECT_TRUE(first.out.contains(QStringLiteral("shared tables: created"))) << show(first);
    EXPECT_TRUE(first.out.contains(QStringLiteral("created table access_cihazlar"))) << show(first);
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from information_schema.TABLES where TABLE_SCHEMA = "
                                           "database()"))
                  .toInt(),
              51);

    const Result again = folder.warden({QStringLiteral("initdb")});
    ASSERT_EQ(again.exitCode, 0) << show(again);
    EXPECT_TRUE(again.out.contains(QStringLiteral("shared tables: all present"))) << show(again);
    EXPECT_TRUE(again.out.contains(QStringLiteral("schema: nothing to do"))) << show(again);

    const Result schema = folder.warden({QStringLiteral("schema")});
    ASSERT_EQ(schema.exitCode, 0) << show(schema);
    EXPECT_TRUE(schema.out.contains(QStringLiteral("schema: nothing to do"))) << show(schema);

    const Result repair = folder.warden({QStringLiteral("schema"), QStringLiteral("--repair")});
    ASSERT_EQ(repair.exitCode, 0) << show(repair);
    EXPECT_TRUE(repair.out.contains(QStringLiteral("repaired 51 tables"))) << show(repair);
}

TEST(WardenSchemaCommands, DemoGoesOnlyIntoADatabaseWithoutPersons) {
    Folder folder;
    const Result demo = folder.warden({QStringLiteral("initdb"), QStringLiteral("--demo")});
    ASSERT_EQ(demo.exitCode, 0) << show(demo);
    EXPECT_TRUE(demo.out.contains(QStringLiteral("demo site loaded: 60 persons, 8 terminals"))) << show(demo);

    const Result refused = folder.warden({QStringLiteral("initdb"), QStringLiteral("--demo")});
    EXPECT_NE(refused.exitCode, 0) << show(refused);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("refusing to load the demo site"))) << show(refused);
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from personel")).toInt(), 60);
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from kartlar")).toInt(), 10);
}

TEST(WardenSchemaCommands, ConnectionErrorsGiveOneLineAndNonZeroExit) {
    struct Case {
        const char* name;
        QStringList args;
        QString password;
        int port;
        const char* errorContains;
    };
    const QString secret = QStringLiteral("Gizli-Parola-42");
    const Case cases[] = {
        {"wrong password", {QStringLiteral("initdb")}, secret, 0, "Access denied"},
        {"unknown database", {QStringLiteral("schema")}, TestDatabase::serverParams().password, 0, "Unknown database"},
        {"no server", {QStringLiteral("schema")}, secret, 1, "cannot connect"},
        {"unknown argument", {QStringLiteral("schema"), QStringLiteral("--fast")}, secret, 0, "unexpected argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder(c.password, c.port);
        const Result r = folder.warden(c.args);
        EXPECT_NE(r.exitCode, 0) << show(r);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.errorContains))) << show(r);
        EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0) << show(r);
        EXPECT_FALSE(r.err.contains(secret) || r.out.contains(secret)) << show(r);
    }
}
