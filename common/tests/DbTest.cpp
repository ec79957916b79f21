#include "TestDatabase.h"

#include <gtest/gtest.h>

TEST(Db, TestDatabaseHasSharedTablesAndBindsValues) {
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    const QString name = QStringLiteral("O'Brien Çağlar; DROP TABLE personel");
    ASSERT_TRUE(t.db().run(QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR) values (?, ?)"), {name, name}));
    EXPECT_EQ(t.db().scalar(QStringLiteral("select DegerSTR from genel_ayarlar where Alan = ?"), {name}).toString(), name);
    EXPECT_EQ(t.db().scalar(QStringLiteral("select count(*) from personel")).toInt(), 0);
}

TEST(Db, SplitScriptRespectsQuotesAndComments) {
    const QStringList parts = splitSqlScript(QStringLiteral(
        "-- a comment; with semicolon\ninsert into t values ('a;b', \"c;d\", `e;f`);\n/* x; */ select 1;# tail;\n  "));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[0].contains(QStringLiteral("'a;b'")));
    EXPECT_EQ(parts[1], QStringLiteral("select 1"));
}

TEST(Db, OpenFailureGivesServerMessage) {
    DbParams p = TestDatabase::serverParams();
    p.password = QStringLiteral("definitely-wrong");
    Db db;
    QString err;
    EXPECT_FALSE(db.open(p, &err));
    EXPECT_FALSE(err.isEmpty());
}
