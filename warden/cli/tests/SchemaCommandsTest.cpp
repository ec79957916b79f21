/*
 * Runs the warden program once per step through Folder, each test on a fresh temporary folder and
 * database name, then checks the exit code, the stdout and stderr text, and the server state read
 * back through Folder::scalar or a direct Db connection. Within a test the steps depend on each
 * other: later runs see the tables, rows or locks the earlier steps left. Nothing is shared
 * between tests, since each Folder drops its own database when it goes out of scope.
 */
#include "WardenProcess.h"
#include "WaitUntil.h"
#include "core/Db.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QThread>

// initdb and schema run as the real program, against a database of their own on the test server.
using namespace CliTest;

TEST(WardenSchemaCommands, InitdbCreatesEverythingAndASecondRunHasNothingToDo) {
    Folder folder;
    const Result first = folder.warden({QStringLiteral("initdb")});
    ASSERT_EQ(first.exitCode, 0) << show(first);
    EXPECT_TRUE(first.out.contains(QStringLiteral("ortak tablolar: "))) << show(first);
    EXPECT_TRUE(first.out.contains(QStringLiteral("access_cihazlar tablosu oluşturuldu"))) << show(first);
    // 53 is the number of tables initdb creates. The repair message and the killed-conversion test
    // expect the same number.
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from information_schema.TABLES where TABLE_SCHEMA = "
                                           "database()"))
                  .toInt(),
              53);

    // A second initdb on the same database must succeed and report that nothing is left to create
    // or change.
    const Result again = folder.warden({QStringLiteral("initdb")});
    ASSERT_EQ(again.exitCode, 0) << show(again);
    EXPECT_TRUE(again.out.contains(QStringLiteral("ortak tablolar: hepsi mevcut"))) << show(again);
    EXPECT_TRUE(again.out.contains(QStringLiteral("schema: yapılacak değişiklik yok"))) << show(again);

    const Result schema = folder.warden({QStringLiteral("schema")});
    ASSERT_EQ(schema.exitCode, 0) << show(schema);
    EXPECT_TRUE(schema.out.contains(QStringLiteral("schema: yapılacak değişiklik yok"))) << show(schema);

    // --repair reports every one of the 53 tables as repaired, even though the schema was already
    // up to date.
    const Result repair = folder.warden({QStringLiteral("schema"), QStringLiteral("--repair")});
    ASSERT_EQ(repair.exitCode, 0) << show(repair);
    EXPECT_TRUE(repair.out.contains(QStringLiteral("53 tablo onarıldı"))) << show(repair);
}

TEST(WardenSchemaCommands, DemoGoesOnlyIntoADatabaseWithoutPersons) {
    Folder folder;
    const Result demo = folder.warden({QStringLiteral("initdb"), QStringLiteral("--demo")});
    ASSERT_EQ(demo.exitCode, 0) << show(demo);
    EXPECT_TRUE(demo.out.contains(QStringLiteral("örnek site yüklendi: 60 personel, 8 cihaz"))) << show(demo);

    // The refusal must happen before any insert: the person count stays 60 and the card count
    // stays 10 after the failed run.
    const Result refused = folder.warden({QStringLiteral("initdb"), QStringLiteral("--demo")});
    EXPECT_NE(refused.exitCode, 0) << show(refused);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("örnek site yüklenmedi"))) << show(refused);
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from personel")).toInt(), 60);
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from kartlar")).toInt(), 10);
}

// The server's and the client library's English reaches the user in Turkish (the original is
// kept in Log.ini); a missing settings file is named instead of failing to reach localhost.
TEST(WardenSchemaCommands, ConnectionErrorsGiveOneTurkishLineAndNonZeroExit) {
    // One connection failure per row. The password is written into Ayarlar.ini, a port of 0 keeps
    // the test server's port, and the last two fields are the Turkish text stderr must contain and
    // the English text that must reach Log.ini but not stderr.
    struct Case {
        const char* name;
        QStringList args;
        QString password;
        int port;
        const char* errorContains;
        const char* original;   // the English that must not be shown, kept in Log.ini
    };
    const QString secret = QStringLiteral("Gizli-Parola-42");
    // "unknown database" uses the real password so the login succeeds: schema runs before any
    // initdb, so the folder's database does not exist yet. Port 1 gives the "no server" case.
    const Case cases[] = {
        {"wrong password", {QStringLiteral("initdb")}, secret, 0, "veritabanı hesabına erişim reddedildi", "Access denied"},
        {"unknown database", {QStringLiteral("schema")}, TestDatabase::serverParams().password, 0, "adlı veritabanı yok",
         "Unknown database"},
        {"no server", {QStringLiteral("schema")}, secret, 1, "sunucusuna bağlanılamıyor", "Can't connect"},
        {"unknown argument", {QStringLiteral("schema"), QStringLiteral("--fast")}, secret, 0, "beklenmeyen argüman", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder(c.password, c.port);
        const Result r = folder.warden(c.args);
        EXPECT_NE(r.exitCode, 0) << show(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.errorContains))) << show(r);
        // Trimmed stderr must hold no newline: each failure is reported as exactly one line.
        EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0) << show(r);
        // The wrong password must not leak into any output, including the argument-error case,
        // which also carries it in its settings file.
        EXPECT_FALSE(r.err.contains(secret) || r.out.contains(secret)) << show(r);
        // An empty original skips the Log.ini checks; the argument error has no server text to
        // translate.
        if (*c.original) {
            EXPECT_FALSE(r.err.contains(QLatin1String(c.original))) << show(r);
            QFile log(folder.file(QStringLiteral("Log.ini")));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_TRUE(log.readAll().contains(c.original));
        }
    }
    // A separate folder whose settings file is deleted: exit code 1, and the message names the
    // full path that was looked for.
    Folder bos;
    ASSERT_TRUE(QFile::remove(bos.file(QStringLiteral("Ayarlar.ini"))));
    const Result r = bos.warden({QStringLiteral("initdb")});
    EXPECT_EQ(r.exitCode, 1) << show(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ayar dosyası yok: ") + bos.file(QStringLiteral("Ayarlar.ini")))) << show(r);
}

namespace {
// Table name -> engine, of every table of the folder's database.
QMap<QString, QString> engines(const DbParams& p) {
    QMap<QString, QString> out;
    Db db;
    // A failed connection yields an empty map, so size and set comparisons fail visibly rather
    // than crash.
    if (!db.open(p)) return out;
    QSqlQuery q = db.query();
    db.exec(q, QStringLiteral("select table_name, ENGINE from information_schema.tables where table_schema=database()"));
    while (q.next()) out.insert(q.value(0).toString(), q.value(1).toString());
    return out;
}
QSet<QString> distinctEngines(const DbParams& p) {
    // The values collapse into a set: a one-element set means every table uses that engine. An
    // empty database gives an empty set.
    const QList<QString> v = engines(p).values();
    return QSet<QString>(v.begin(), v.end());
}
} // namespace

// initdb --engine chooses the engine; schema --engine converts every table and says so per table;
// a table another program holds is refused with a message and stays as it was, rows untouched.
TEST(WardenSchemaCommands, EngineChosenAtCreationAndConvertedLater) {
    Folder folder;
    const Result init = folder.warden({QStringLiteral("initdb"), QStringLiteral("--demo"), QStringLiteral("--engine"),
                                       QStringLiteral("innodb")});
    ASSERT_EQ(init.exitCode, 0) << show(init);
    EXPECT_TRUE(init.out.contains(QStringLiteral("tablo motoru: InnoDB"))) << show(init);
    EXPECT_EQ(distinctEngines(folder.params()), QSet<QString>{QStringLiteral("InnoDB")});

    // Counted before the locked conversion so the later check proves the rows survived both runs.
    const int persons = folder.scalar(QStringLiteral("select count(*) from personel")).toInt();
    Db holder;
    ASSERT_TRUE(holder.open(folder.params()));
    // A read lock held on a second connection keeps warden from converting personel. The run must
    // still convert the other tables, for example access_cihazlar, and end non-zero with the busy
    // message.
    ASSERT_TRUE(holder.run(QStringLiteral("lock tables personel read")));
    const Result busy = folder.warden({QStringLiteral("schema"), QStringLiteral("--engine"), QStringLiteral("MyISAM")});
    EXPECT_NE(busy.exitCode, 0) << show(busy);
    EXPECT_TRUE(busy.err.contains(QStringLiteral("personel tablosu başka bir program tarafından kullanılıyor"))) << show(busy);
    EXPECT_TRUE(busy.out.contains(QStringLiteral("access_cihazlar: InnoDB -> MyISAM"))) << show(busy);
    // Released before the next run, otherwise that run would meet the same lock.
    holder.run(QStringLiteral("unlock tables"));
    EXPECT_EQ(engines(folder.params()).value(QStringLiteral("personel")), QStringLiteral("InnoDB"));

    // The rerun converts only what is left: tables already converted are reported as "zaten
    // MyISAM".
    const Result done = folder.warden({QStringLiteral("schema"), QStringLiteral("--engine"), QStringLiteral("MyISAM")});
    ASSERT_EQ(done.exitCode, 0) << show(done);
    EXPECT_TRUE(done.out.contains(QStringLiteral("access_cihazlar: zaten MyISAM"))) << show(done);
    EXPECT_TRUE(done.out.contains(QStringLiteral("personel: InnoDB -> MyISAM"))) << show(done);
    EXPECT_EQ(distinctEngines(folder.params()), QSet<QString>{QStringLiteral("MyISAM")});
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from personel")).toInt(), persons);

    const Result bad = folder.warden({QStringLiteral("schema"), QStringLiteral("--engine"), QStringLiteral("Aria")});
    // An unknown engine name ends with exit code 2 and names the engine in the message.
    EXPECT_EQ(bad.exitCode, 2) << show(bad);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("bilinmeyen tablo motoru Aria"))) << show(bad);
}

// kill -9 of a conversion leaves every table whole: on one engine or the other, with all its rows.
TEST(WardenSchemaCommands, KilledConversionLeavesNoTableHalfConverted) {
    Folder folder;
    ASSERT_EQ(folder.warden({QStringLiteral("initdb")}).exitCode, 0);
    {
        Db db;
        ASSERT_TRUE(db.open(folder.params()));
        // seq_1_to_300000 is a MariaDB sequence table. It yields 300000 rows spread over 500
        // person ids and 300 days, so the ALTER of access_hareketler runs long enough to be caught
        // mid-way.
        ASSERT_TRUE(db.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat) select seq % 500, "
                                          "'2026-01-01' + interval (seq % 300) day, '08:00:00' from seq_1_to_300000")));
    }
    const int rows = folder.scalar(QStringLiteral("select count(*) from access_hareketler")).toInt();
    // Started directly with QProcess rather than Folder::warden, because that helper only returns
    // after the program has finished.
    QProcess p;
    p.start(wardenProgram(), {QStringLiteral("--dir"), folder.path(), QStringLiteral("schema"), QStringLiteral("--engine"),
                              QStringLiteral("InnoDB")});
    ASSERT_TRUE(p.waitForStarted());
    // access_hareketler comes early in the order and takes a while: kill in the middle of it.
    waitUntil([&] { return folder.scalar(QStringLiteral("select count(*) from information_schema.processlist where "
                                                        "info like 'ALTER TABLE `access_hareketler`%'")).toInt() > 0; },
              20000);
    // The short pause lands the kill inside the statement rather than at its very start.
    QThread::msleep(100);
    // QProcess::kill sends SIGKILL on Unix, so warden gets no chance to clean up.
    p.kill();
    p.waitForFinished();
    // The server finishes or rolls back the statement of the dead client by itself.
    waitUntil([&] { return folder.scalar(QStringLiteral("select count(*) from information_schema.processlist where "
                                                        "info like 'ALTER TABLE%'")).toInt() == 0; },
              60000);
    const QMap<QString, QString> after = engines(folder.params());
    // All 53 tables must still exist after the kill, none lost.
    EXPECT_EQ(after.size(), 53);
    for (auto it = after.begin(); it != after.end(); ++it)
        EXPECT_TRUE(it.value() == QLatin1String("MyISAM") || it.value() == QLatin1String("InnoDB")) << it.key().toStdString();
    // The interrupted table keeps every row whichever engine it ended on.
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from access_hareketler")).toInt(), rows);
    // A later run converts whatever the killed run left behind, again without losing rows.
    const Result rest = folder.warden({QStringLiteral("schema"), QStringLiteral("--engine"), QStringLiteral("InnoDB")});
    ASSERT_EQ(rest.exitCode, 0) << show(rest);
    EXPECT_EQ(distinctEngines(folder.params()), QSet<QString>{QStringLiteral("InnoDB")});
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from access_hareketler")).toInt(), rows);
}
