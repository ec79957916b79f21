/*
 * Exercises two families of SQL runners against a test database. Islem and Komut return a row
 * count or -1 and write no log. SorguAc and KomutCalistir, on failure, append the statement with
 * its bound values and the server error number to Log.ini in the program folder. ScopedClock fixes
 * the time, so log sections have known names, and advancing it one second starts a new section.
 * SqlMetniGoster builds the statement text and masks password values.
 */
#include "core/SqlRunner.h"
#include "IniTestFiles.h"
#include "ScopedClock.h"
#include "TestDatabase.h"
#include "core/Cp1254.h"
#include "core/IniFile.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class SqlRunnerTest : public ::testing::Test {
protected:
    // Three rows a=1, b=2 and c=3 give the counts the tests expect. The program folder points at a
    // temporary folder so Log.ini is created there.
    void SetUp() override {
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        ProgramFolder::set(dir.path());
        ASSERT_TRUE(t.db().run(QStringLiteral(
            "insert into genel_ayarlar (Alan, DegerInt) values ('a', 1), ('b', 2), ('c', 3)")));
    }
    QString log() const { return dir.filePath(QStringLiteral("Log.ini")); }

    TestDatabase t;
    QTemporaryDir dir;
    // Sections are named to the second: 14:30:05.250 becomes "19.05.2026 14:30:05".
    ScopedClock clock{QDateTime(QDate(2026, 5, 19), QTime(14, 30, 5, 250))};
};
} // namespace

TEST_F(SqlRunnerTest, WardenRunnersCountRowsAndSwallowFailures) {
    QSqlQuery q = t.db().query();
    // DegerInt >= 2 matches b and c, giving 2. The query is then read from its first row, which is
    // b because of the ordering.
    EXPECT_EQ(Islem(t.db(), q,
                    QStringLiteral("select Alan from genel_ayarlar where DegerInt >= ? order by Alan"), {2}),
              2);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("b"));
    EXPECT_EQ(Islem(t.db(), q, QStringLiteral("select * from genel_ayarlar where Alan='yok'")), 0);
    // A statement on a missing table returns -1 without throwing.
    EXPECT_EQ(Islem(t.db(), q, QStringLiteral("select * from yok_tablo")), -1);

    Komut(t.db(), QStringLiteral("update genel_ayarlar set DegerInt=10 where Alan='a'; update genel_ayarlar "
                                 "set DegerInt=20 where Alan='b'"));
    Komut(t.db(), QStringLiteral("update genel_ayarlar set DegerSTR=? where Alan=?"),
          {QStringLiteral("x"), QStringLiteral("c")});
    Komut(t.db(), QStringLiteral("update yok_tablo set a=1"));
    // Both statements in the one string ran, so a=10, b=20 and c=3 sum to 33. The failing update
    // before it threw nothing.
    EXPECT_EQ(t.db().scalar(QStringLiteral("select sum(DegerInt) from genel_ayarlar")).toInt(), 33);
    EXPECT_EQ(t.db().scalar(QStringLiteral("select DegerSTR from genel_ayarlar where Alan='c'")).toString(),
              QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(log())); // Warden's runners log nothing
}

TEST_F(SqlRunnerTest, GatekeeperRunnersLogFailuresWithValuesAndErrorNumber) {
    QSqlQuery q = t.db().query();
    // DegerInt > 1 matches 2 and 3. The update then raises the rows below 3, which are the 1 and
    // the 2, so it reports 2.
    EXPECT_EQ(SorguAc(t.db(), q, QStringLiteral("select * from genel_ayarlar where DegerInt > ?"), {1}), 2);
    EXPECT_EQ(KomutCalistir(t.db(),
                            QStringLiteral("update genel_ayarlar set DegerInt=DegerInt+1 where DegerInt < ?"),
                            {3}),
              2);
    EXPECT_FALSE(QFile::exists(log()));

    // Values replace the placeholders in order, but a ? inside quotes stays literal. Strings are
    // quoted with inner quotes doubled, numbers appear bare, and a null QVariant becomes NULL, as
    // the logged text shows.
    EXPECT_EQ(SorguAc(t.db(), q,
                      QStringLiteral("select * from yok_tablo where Ad=? and No=? and Not_='?' and x=?"),
                      {QStringLiteral("O'Brien Çağrı"), 42, QVariant()}),
              -1);
    // One second later, the second failure gets its own section instead of replacing the first.
    clock.advanceMs(1000);
    EXPECT_EQ(KomutCalistir(t.db(), QStringLiteral("insert into genel_ayarlar (Yok) values (?)"), {7}), -1);

    const IniFile ini(log());
    ASSERT_EQ(ini.sections(),
              (QStringList{QStringLiteral("19.05.2026 14:30:05"), QStringLiteral("19.05.2026 14:30:06")}));
    const QString ilk = ini.readString(QStringLiteral("19.05.2026 14:30:05"), QStringLiteral("Sql_Text"), {});
    EXPECT_EQ(ilk, QStringLiteral("select * from yok_tablo where Ad='O''Brien Çağrı' and No=42 "
                                  "and Not_='?' and x=NULL"));
    // 1146 and 1054 are the MySQL error numbers for an unknown table and an unknown column.
    EXPECT_EQ(ini.readInt(QStringLiteral("19.05.2026 14:30:05"), QStringLiteral("HataKodu"), 0), 1146);
    EXPECT_EQ(ini.readString(QStringLiteral("19.05.2026 14:30:06"), QStringLiteral("Sql_Text"), {}),
              QStringLiteral("insert into genel_ayarlar (Yok) values (7)"));
    EXPECT_EQ(ini.readInt(QStringLiteral("19.05.2026 14:30:06"), QStringLiteral("HataKodu"), 0), 1054);
    // The log holds Windows-1254 bytes, so the Turkish text is searched for in that encoding.
    EXPECT_TRUE(okuBaytlar(log()).contains(Cp1254::encode(QStringLiteral("Çağrı"))));
}

// A statement setting Parola or Sifre has every value masked, even the id after it. SifreYetki is
// compared in full and shows its value. The duplicate insert fails one second after the first one
// succeeds, so its entry is the 14:30:06 section.
TEST_F(SqlRunnerTest, PasswordValuesNeverReachTheLog) {
    const QString secret = QStringLiteral("Sup3r-Secret");
    EXPECT_EQ(KomutCalistir(t.db(), QStringLiteral("update yok_tablo set Parola=? where Ad=?"),
                            {secret, QStringLiteral("u")}),
              -1);
    // A server message that quotes the value ("Duplicate entry '...'") is masked too.
    ASSERT_TRUE(t.db().run(QStringLiteral("create table giris (Parola varchar(40), unique key (Parola))")));
    const QString ekle = QStringLiteral("insert into giris (Parola) values (?)");
    EXPECT_EQ(KomutCalistir(t.db(), ekle, {secret}), 1);
    clock.advanceMs(1000);
    EXPECT_EQ(KomutCalistir(t.db(), ekle, {secret}), -1);
    EXPECT_EQ(SqlMetniGoster(QStringLiteral("update kullanicilar set Sifre=? where id=?"), {secret, 5}),
              QStringLiteral("update kullanicilar set Sifre='***' where id='***'"));
    const QByteArray bytes = okuBaytlar(log());
    EXPECT_TRUE(bytes.contains("set Parola='***'"));
    EXPECT_TRUE(bytes.contains("[19.05.2026 14:30:06]"));
    EXPECT_TRUE(bytes.contains("Sql_Text=insert into giris (Parola) values ('***')"));
    EXPECT_EQ(SqlMetniGoster(QStringLiteral("select * from yetki where SifreYetki=?"), {1}),
              QStringLiteral("select * from yetki where SifreYetki=1"));
    // The secret must appear nowhere in the file, neither in the statement text nor in the quoted
    // server message.
    EXPECT_FALSE(bytes.contains(secret.toLatin1()));
}

TEST_F(SqlRunnerTest, AnUnwritableLogDoesNotStopTheRunner) {
    // With Log.ini a directory, writing the log fails. The runners still return -1 and 1, and the
    // directory is left as it was.
    ASSERT_TRUE(QDir().mkpath(log())); // a directory where Log.ini should be
    QSqlQuery q = t.db().query();
    EXPECT_EQ(SorguAc(t.db(), q, QStringLiteral("select * from yok_tablo")), -1);
    EXPECT_EQ(KomutCalistir(t.db(), QStringLiteral("delete from genel_ayarlar where Alan=?"),
                            {QStringLiteral("a")}),
              1);
    EXPECT_TRUE(QFileInfo(log()).isDir());
}
