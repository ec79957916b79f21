#include "TestDatabase.h"

#include <QTcpServer>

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

TEST(Db, ServerListParsing) {
    struct Case {
        const char* text;
        QList<DbServer> expected;   // empty: refused
    };
    const Case cases[] = {
        {"localhost", {{"localhost", 3306}}},
        {"", {{"", 3306}}},
        {"db1,db2:3307", {{"db1", 3306}, {"db2", 3307}}},
        {" db1 , 10.0.0.2:33060 ,db3 ", {{"db1", 3306}, {"10.0.0.2", 33060}, {"db3", 3306}}},
        {"[::1]:3310,[fe80::1]", {{"::1", 3310}, {"fe80::1", 3306}}},
        {"db1,,db2", {}},
        {"db1:x", {}},
        {"db1:70000", {}},
        {":3307", {}},
    };
    for (const Case& c : cases) {
        QString error;
        const QList<DbServer> got = dbServerList(QString::fromUtf8(c.text), 3306, &error);
        EXPECT_EQ(got, c.expected) << c.text;
        EXPECT_EQ(error.isEmpty(), !c.expected.isEmpty()) << c.text << " " << error.toStdString();
    }
}

namespace {
// A port on the loopback where nothing listens (a server that is down).
int closedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();   // closed again when s goes
}
} // namespace

// The first server of the list that answers takes the connection; the tools get that one.
TEST(Db, ListTriesServersInOrder) {
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    DbParams p = t.params();
    const int down = closedPort();
    p.host = QStringLiteral("127.0.0.1:%1, %2").arg(down).arg(t.params().host);
    Db db;
    QString error;
    ASSERT_TRUE(db.open(p, &error)) << error.toStdString();
    EXPECT_EQ(db.params().host, p.host);
    EXPECT_EQ(db.nodeParams().host, t.params().host);
    EXPECT_EQ(db.nodeParams().port, t.params().port);
    EXPECT_EQ(db.scalar(QStringLiteral("select database()")).toString(), t.params().database);

    p.host = QStringLiteral("127.0.0.1:%1,127.0.0.1:%2").arg(down).arg(closedPort());
    EXPECT_FALSE(db.open(p, &error));
    EXPECT_TRUE(error.contains(QString::number(down))) << error.toStdString();   // each server's reason
}

// A lost server: a read goes on on the next server of the list, a write is reported failed (it may
// have run) and the statements after it work.
TEST(Db, FailoverMovesToTheNextServer) {
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    DbParams p = t.params();
    // The same server twice stands for two nodes: what counts is the connection being lost.
    p.host = QStringLiteral("%1:%2,%1:%2").arg(t.params().host).arg(t.params().port);
    Db db;
    db.setFailover(true);
    ASSERT_TRUE(db.open(p));
    auto killConnection = [&] {
        const QVariant id = db.scalar(QStringLiteral("select connection_id()"));
        ASSERT_TRUE(t.db().run(QStringLiteral("kill %1").arg(id.toLongLong())));
    };
    // A value a failed read cannot give: the read really ran again on the next server.
    ASSERT_TRUE(t.db().run(QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR) values ('x', 'y'), ('z', 'w')")));
    killConnection();
    const QVariant sayi = db.scalar(QStringLiteral("select count(*) from genel_ayarlar"));
    ASSERT_TRUE(sayi.isValid());
    EXPECT_EQ(sayi.toInt(), 2);
    ASSERT_TRUE(t.db().run(QStringLiteral("delete from genel_ayarlar")));

    killConnection();
    QString error;
    EXPECT_FALSE(db.run(QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR) values ('a', 'b')"), {}, &error));
    EXPECT_TRUE(db.run(QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR) values ('c', 'd')"), {}, &error))
        << error.toStdString();
    EXPECT_EQ(t.db().scalar(QStringLiteral("select group_concat(Alan) from genel_ayarlar")).toString(), QStringLiteral("c"));

    Db plain;   // without failover (a program that reconnects by itself) nothing moves
    ASSERT_TRUE(plain.open(p));
    const QVariant id = plain.scalar(QStringLiteral("select connection_id()"));
    ASSERT_TRUE(t.db().run(QStringLiteral("kill %1").arg(id.toLongLong())));
    EXPECT_FALSE(plain.scalar(QStringLiteral("select 1")).isValid());
}
