// Backup and restore with the real tools against the private MariaDB.
#include "Clock.h"
#include "CoreApp.h"
#include "DumpDosyasi.h"
#include "MysqlAraclari.h"
#include "OtoYedekleme.h"
#include "ProgramFolder.h"
#include "TestDatabase.h"
#include "YedekDosyaAdlari.h"
#include "YedekTestOrtami.h"
#include "YedeklemeMetinleri.h"
#include "YedeklemeMotoru.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace YedekTest;

namespace {

// Mixed-case Turkish letters, a typographic dash, curly quotes, a backslash and a single quote.
// The text is stored through a bound parameter and compared as HEX bytes, so any charset or
// escaping loss in dump or load shows up as a byte difference.
const QString TurkceMetin = QStringLiteral("ĞÜŞİÖÇ ğüşıöç – “tırnak” ’ \\ '");

// Each test gets a fresh test database with shared tables and demo data, a program folder built
// from its connection parameters, a "yedekler" backup folder inside it, and an engine whose log
// lines are collected in log.
class YedeklemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCoreApp();
        // An ASSERT in SetUp stops the test before the folder and engine are built when the test
        // database is unusable, and the streamed error tells why.
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        klasor = std::make_unique<ProgramKlasoru>(tdb.params());
        yedekler = klasor->dosya(QStringLiteral("yedekler"));
        QDir().mkpath(yedekler);
        motor = std::make_unique<YedeklemeMotoru>(tdb.db());
        // This is connected before any operation runs, so log holds every line the engine emits.
        // Tests clear it between cases so that logIcerir only sees the current case.
        QObject::connect(motor.get(), &YedeklemeMotoru::logSatiri, [this](const QString& s) { log << s; });
    }
    // Tests install a FixedClock that is a local object. Installing nullptr here keeps a clock
    // that no longer exists from reaching later tests.
    void TearDown() override { Clock::install(nullptr); }

    // Starts the backup and blocks in bekle, returning its result, so the same helper serves tests
    // that expect success and tests that expect failure.
    bool yedekAl(const QString& dosya) {
        motor->yedekAl(dosya);
        return motor->bekle();
    }
    bool geriYukle(const QString& dosya) {
        // The backup folder is the second argument, and the first test finds the restore's
        // *_gerial.dat safety backup there.
        motor->geriYukle(dosya, yedekler);
        return motor->bekle();
    }
    // Matches a substring of any collected line, so callers can look for a reason fragment inside
    // a longer message.
    bool logIcerir(const QString& metin) const {
        for (const QString& s : log)
            if (s.contains(metin)) return true;
        return false;
    }
    // A good dump of the test database as it is now.
    QString iyiYedek() {
        const QString d = klasor->dosya(QStringLiteral("iyi.dat"));
        // EXPECT instead of ASSERT because gtest's ASSERT cannot be used in a function that
        // returns a value. The path comes back even on failure, and the caller's later checks then
        // fail.
        EXPECT_TRUE(yedekAl(d)) << log.join(QLatin1Char('\n')).toStdString();
        return d;
    }
    // Databases the restore creates beside the test database.
    QStringList yanVeritabanlari() {
        QSqlQuery q = tdb.db().query();
        QStringList l;
        // The underscores are escaped so LIKE matches them literally and not as any single
        // character. For example, database x matches x_gy_yeni but not xagyb.
        if (tdb.db().exec(q, QStringLiteral("select SCHEMA_NAME from information_schema.SCHEMATA where SCHEMA_NAME like ?"), {tdb.params().database + QStringLiteral("\\_gy\\_%")}))
            while (q.next()) l << q.value(0).toString();
        return l;
    }
    QString metinOku() {
        // HEX makes the comparison exact byte for byte. The result is empty when the row with that
        // KartNo does not exist.
        return tdb.db().scalar(QStringLiteral("select HEX(Adi) from personel where KartNo = '990001'")).toString();
    }

    TestDatabase tdb{TestDatabase::SharedTablesAndDemo};
    std::unique_ptr<ProgramKlasoru> klasor;
    QString yedekler;
    std::unique_ptr<YedeklemeMotoru> motor;
    QStringList log;
};

TEST_F(YedeklemeTest, BackupChangeRestoreGivesEveryTableBack) {
    Db& db = tdb.db();
    ASSERT_TRUE(db.run(QStringLiteral("insert into personel (KartNo, Adi) values ('990001', ?)"), {TurkceMetin}));
    // Both engines: the swap moves MyISAM and InnoDB tables alike.
    ASSERT_TRUE(db.run(QStringLiteral("alter table access_hareket_logs engine=InnoDB")));
    ASSERT_TRUE(db.run(QStringLiteral("insert into access_hareket_logs (KartNo, Tarih) values ('1', '2026-01-02')")));
    const QString turkceHex = metinOku();
    ASSERT_FALSE(turkceHex.isEmpty());
    // The whole result is compared before and after. More than 20 entries shows the comparison
    // covers a broad set and not an almost empty one.
    const auto once = saglamaToplamlari(db);
    ASSERT_GT(once.size(), 20);

    // The file has no extension and its name contains a blank, so both must pass through to the
    // tools unchanged.
    const QString dosya = klasor->dosya(QStringLiteral("elle yedek"));   // no extension, a blank in the name
    ASSERT_TRUE(yedekAl(dosya)) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo(dosya).isFile());
    // No temporary ".part" file may remain beside the finished dump.
    EXPECT_FALSE(QFileInfo::exists(dosya + QStringLiteral(".part")));
    // Both the group and other read bits must be clear, so the dump is readable only by its owner.
    EXPECT_EQ(QFileInfo(dosya).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_TRUE(logIcerir(YedeklemeMetni::yedeklendi(dosya)));
    EXPECT_TRUE(logIcerir(YedeklemeMetni::ayirici()));

    // Change rows, drop a table and add one that the backup does not know.
    ASSERT_TRUE(db.run(QStringLiteral("update personel set Adi = 'degisti'")));
    ASSERT_TRUE(db.run(QStringLiteral("delete from kullanicilar where Adi = 'ayse'")));
    ASSERT_TRUE(db.run(QStringLiteral("drop table access_hareketler")));
    ASSERT_TRUE(db.run(QStringLiteral("create table fazladan (a int) engine=MyISAM")));
    // Proves that the changes really moved the checksums. Without this, the final equality would
    // prove nothing.
    ASSERT_NE(saglamaToplamlari(db), once);

    log.clear();
    // Starts at {-1,-1}. If no progress is ever emitted, the first check still passes (-1 == -1),
    // but the next one (> 0) fails.
    std::pair<int, int> ilerleme{-1, -1};
    QObject::connect(motor.get(), &YedeklemeMotoru::ilerleme, [&](int d, int a) { ilerleme = {d, a}; });
    ASSERT_TRUE(geriYukle(dosya)) << log.join(QLatin1Char('\n')).toStdString();
    // Equal values mean the last progress report reached the maximum.
    EXPECT_EQ(ilerleme.first, ilerleme.second);   // the client read the whole file
    EXPECT_GT(ilerleme.second, 0);
    EXPECT_EQ(saglamaToplamlari(db), once);
    EXPECT_EQ(metinOku(), turkceHex);
    EXPECT_TRUE(logIcerir(YedeklemeMetni::geriYuklendi(dosya)));
    // The restored database's trail says it was restored, and from what.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from islem_kayitlari where Islem='Geri Yükle' and Aciklama like ?"),
                        {QStringLiteral("%") + QFileInfo(dosya).fileName() + QStringLiteral("%")})
                  .toInt(),
              1);
    // The table switched to InnoDB before the backup must come back as InnoDB and not as the
    // engine the table was created with.
    EXPECT_EQ(db.scalar(QStringLiteral("select ENGINE from information_schema.TABLES where TABLE_SCHEMA=database() "
                                       "and TABLE_NAME='access_hareket_logs'")).toString(),
              QStringLiteral("InnoDB"));
    EXPECT_EQ(yanVeritabanlari(), QStringList());
    // The safety backup of the changed state is in the backup folder and is a complete dump.
    const QStringList guvenlik = QDir(yedekler).entryList({QStringLiteral("*_gerial.dat")}, QDir::Files);
    ASSERT_EQ(guvenlik.size(), 1);
    EXPECT_TRUE(guvenlik[0].startsWith(tdb.params().database + QStringLiteral("_yedek_")));
    EXPECT_TRUE(DumpDosyasi::tamamlanmis(QDir(yedekler).filePath(guvenlik[0])));
}

// Every unusable file is rejected before anything is changed: the checksums stay equal, the log
// gives a reason and the "unchanged" line, and no safety backup is written.
TEST_F(YedeklemeTest, UnusableFileLeavesTheDatabaseAsItWas) {
    const QByteArray iyi = oku(iyiYedek());
    ASSERT_GT(iyi.size(), 1000);
    // The hand-built dumps below start with this prefix so they begin the way the tool's output
    // does.
    const QByteArray baslik = "/*M!999999\\- enable the sandbox mode */ \n-- MariaDB dump 10.19\n";
    // When olustur is false, no file is written, giving the missing-file case. neden is the
    // fragment expected in the log.
    struct Durum {
        const char* ad;
        bool olustur;
        QByteArray icerik;
        const char* neden;
    };
    // The cases run from a missing, empty or cut file to complete dumps that are not of this
    // database. The "completion line missing" case keeps everything before "-- Dump completed".
    // The "not a dump" case has a completion line but no dump header.
    const Durum durumlar[] = {
        {"missing", false, {}, "dosya bulunamadı"},
        {"empty", true, {}, "dosya boş"},
        {"cut", true, iyi.left(iyi.size() / 2), "dosya eksik"},
        {"completion line missing", true, iyi.left(iyi.lastIndexOf("-- Dump completed")), "dosya eksik"},
        {"not a dump", true, "Ad;Soyad\nAli;Veli\n-- Dump completed on 2026-01-01\n", "veritabanı yedeği değil"},
        {"dump of another database", true,
         baslik + "CREATE TABLE `baska` (a int);\n-- Dump completed on 2026-01-01 10:00:00\n", "yetki_program"},
        {"dump of a database by another name", true,
         QByteArray(iyi).replace("Database: " + tdb.params().database.toUtf8(), "Database: baska_site"),
         "baska_site veritabanının yedeği"},
        {"dump that names no database", true,
         QByteArray(iyi).replace("Database: " + tdb.params().database.toUtf8(), ""), "hangi veritabanının"},
        {"dump that selects another database", true,
         baslik + "USE `baska`;\nCREATE TABLE `yetki_program` (a int);\nCREATE TABLE `yetki_personel` (a int);\n"
                  "-- Dump completed on 2026-01-01 10:00:00\n",
         "USE"},
    };
    Db& db = tdb.db();
    // Data is changed after the good backup, so a restore that happened by mistake would show as a
    // checksum difference.
    ASSERT_TRUE(db.run(QStringLiteral("update personel set Adi = 'yedekten sonra'")));
    const auto once = saglamaToplamlari(db);
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        log.clear();
        const QString dosya = klasor->dosya(QStringLiteral("aday.dat"));
        // The same path is reused in each round. Removing it first makes the missing case truly
        // missing and stops an earlier case's content from leaking in.
        QFile::remove(dosya);
        if (d.olustur) {
            ASSERT_TRUE(yaz(dosya, d.icerik));
        }
        EXPECT_FALSE(geriYukle(dosya));
        EXPECT_EQ(saglamaToplamlari(db), once);
        EXPECT_TRUE(logIcerir(QString::fromUtf8(d.neden))) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(logIcerir(QString::fromUtf8(YedeklemeMetni::Degismedi)));
        // No safety backup may appear, because nothing was touched.
        EXPECT_TRUE(QDir(yedekler).isEmpty()) << "no safety backup is needed when nothing is touched";
    }
}

// The load goes into a side database: a failing one never touches the live database, and what
// it left is dropped.
TEST_F(YedeklemeTest, FailedLoadLeavesTheDatabaseAsItWas) {
    QByteArray dump = oku(iyiYedek());
    // A statement that fails after some tables were already replaced.
    const int yer = dump.indexOf("CREATE TABLE `yetki_program`");
    ASSERT_GT(yer, 0);
    dump.insert(yer, "INSERT INTO olmayan_tablo VALUES (1);\n");
    const QString bozuk = klasor->dosya(QStringLiteral("bozuk.dat"));
    ASSERT_TRUE(yaz(bozuk, dump));

    Db& db = tdb.db();
    // Row 1 is given non-ASCII text, so the "unchanged" check also covers such a row.
    ASSERT_TRUE(db.run(QStringLiteral("update personel set Adi = ? where id = 1"), {TurkceMetin}));
    const auto once = saglamaToplamlari(db);
    EXPECT_FALSE(geriYukle(bozuk));
    EXPECT_EQ(saglamaToplamlari(db), once);
    EXPECT_TRUE(logIcerir(YedeklemeMetni::geriYuklemedeSorun(bozuk)));
    EXPECT_TRUE(logIcerir(QString::fromUtf8(YedeklemeMetni::Degismedi))) << log.join(QLatin1Char('\n')).toStdString();
    // The client's error message, which names the missing table, reaches the log.
    EXPECT_TRUE(logIcerir(QStringLiteral("olmayan_tablo")));
    EXPECT_EQ(yanVeritabanlari(), QStringList());
    // Left over by a restore that was killed: the next restore drops it first and succeeds.
    ASSERT_TRUE(db.run(QStringLiteral("create database `%1_gy_yeni`").arg(tdb.params().database)));
    ASSERT_TRUE(db.run(QStringLiteral("create table `%1_gy_yeni`.yarim (a int)").arg(tdb.params().database)));
    EXPECT_TRUE(geriYukle(iyiYedek())) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(yanVeritabanlari(), QStringList());
}

// A complete dump of this database that lacks a table or a column the schema defines is loaded
// but never swapped in.
TEST_F(YedeklemeTest, DumpWithoutATableOrColumnIsNotSwappedIn) {
    const QByteArray iyi = oku(iyiYedek());
    const qsizetype bas = iyi.indexOf("-- Table structure for table `personel`");
    // bas and son span the personel block up to the next table's structure header. Searching from
    // bas + 10 skips the header found at bas itself.
    const qsizetype son = iyi.indexOf("-- Table structure for table", bas + 10);
    ASSERT_GT(bas, 0);
    ASSERT_GT(son, bas);
    struct Durum {
        const char* ad;
        QByteArray icerik;
        const char* neden;
    };
    // Removing the block gives a missing table. Renaming Soyadi gives a missing column, which the
    // reason reports in lower case as personel.soyadi.
    const Durum durumlar[] = {
        {"personel block removed", QByteArray(iyi).remove(bas, son - bas), "tablolar eksik: personel"},
        {"personel.Soyadi renamed", QByteArray(iyi).replace("`Soyadi` varchar", "`Soyad` varchar"),
         "sütunlar eksik: personel.soyadi"},
    };
    Db& db = tdb.db();
    const auto once = saglamaToplamlari(db);
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        log.clear();
        const QString dosya = klasor->dosya(QStringLiteral("eksik.dat"));
        ASSERT_TRUE(yaz(dosya, d.icerik));
        EXPECT_FALSE(geriYukle(dosya));
        EXPECT_EQ(saglamaToplamlari(db), once);
        EXPECT_TRUE(logIcerir(QString::fromUtf8(d.neden))) << log.join(QLatin1Char('\n')).toStdString();
        // The loaded side database is dropped when the swap is refused.
        EXPECT_EQ(yanVeritabanlari(), QStringList());
    }
}

// Passes Gatekeeper writes while the backup is being loaded are in neither the safety backup nor
// the file being restored: they are carried into the restored database.
TEST_F(YedeklemeTest, PassesWrittenDuringTheRestoreAreKept) {
    Db& db = tdb.db();
    const QString dosya = iyiYedek();
    // This row is written after the backup and is not a pass written during the load, so the
    // restore must remove it.
    ASSERT_TRUE(db.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat) values (99007, '2026-01-01', "
                                      "'08:00:00')")));   // after the backup: gone with the restore
    // A second, separate connection to the same database writes while the restore runs.
    Db gatekeeper;
    ASSERT_TRUE(gatekeeper.open(tdb.params()));
    bool yazildi = false;
    QObject::connect(motor.get(), &YedeklemeMotoru::logSatiri, [&](const QString& s) {
        // The first log line containing " < " marks the start of the load. yazildi makes the two
        // inserts happen only once.
        if (yazildi || !s.contains(QStringLiteral(" < "))) return;   // the load starts
        yazildi = gatekeeper.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat) values (99008, "
                                                "'2026-01-02', '09:00:00')")) &&
                  gatekeeper.run(QStringLiteral("insert into access_hareket_logs (KartNo, Tarih) values ('99088', '2026-01-02')"));
    });
    ASSERT_TRUE(geriYukle(dosya)) << log.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(yazildi);
    // Only 99008 may remain: 99007 left with the restore, and 99008 was carried over from the load
    // window.
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(PersonelID order by id) from access_hareketler where "
                                       "PersonelID in (99007, 99008)")).toString(),
              QStringLiteral("99008"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from access_hareket_logs where KartNo='99088'")).toInt(), 1);
    // The log reports that two pass records were carried over, one from each table written.
    EXPECT_TRUE(logIcerir(QStringLiteral("2 geçiş kaydı"))) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(yanVeritabanlari(), QStringList());
}

// Two restores within one minute: the second safety backup does not replace the first, which
// holds the database as it was before either.
TEST_F(YedeklemeTest, SafetyBackupNeverReplacesAnEarlierOne) {
    // A fixed clock lets the test compute in advance the safety backup name the restore will
    // choose.
    FixedClock saat(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
    Clock::install(&saat);
    const QString iyi = iyiYedek();
    const QString ilk =
        YedekDosyaAdi::klasorde(yedekler, YedekDosyaAdi::guvenlik(tdb.params().database, saat.now()));
    const QByteArray ilkIcerik = oku(iyi);
    // A file with exactly that name plus a marker line stands for an earlier restore in the same
    // minute.
    ASSERT_TRUE(yaz(ilk, ilkIcerik + "-- an earlier safety backup\n"));

    ASSERT_TRUE(geriYukle(iyi)) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(oku(ilk), ilkIcerik + "-- an earlier safety backup\n");
    // The pattern is wider than the one in the first test, so a second name that differs from the
    // first before ".dat" is also counted.
    const QStringList guvenlik = QDir(yedekler).entryList({QStringLiteral("*_gerial*.dat")}, QDir::Files);
    EXPECT_EQ(guvenlik.size(), 2);
}

// A dump tool that fails is reported as failed, leaves no file under the backup's name and
// does not move the date of the last automatic backup; a good one does.
TEST_F(YedeklemeTest, FailingDumpIsNotABackup) {
    const QString bin = klasor->dosya(QStringLiteral("mysql/bin"));
    QDir().mkpath(bin);
    // A fake dump tool: it takes the path from --result-file=, writes a header and an unclosed
    // CREATE TABLE, and still exits 0.
    ASSERT_TRUE(yaz(bin + QStringLiteral("/mariadb-dump"),
                    "#!/bin/sh\n"
                    "for a in \"$@\"; do case \"$a\" in --result-file=*) f=\"${a#--result-file=}\";; esac; done\n"
                    "printf -- '-- MariaDB dump 10.19\\nCREATE TABLE `x` (\\n' > \"$f\"\n"
                    "exit 0\n",
                    true));
    // bul on the program folder picks the fake tool under mysql/bin.
    const MysqlAraclari sahte = MysqlAraclari::bul(klasor->yol());
    ASSERT_EQ(sahte.dump, bin + QStringLiteral("/mariadb-dump"));
    // The tools are found without the program folder and must still include a dump tool.
    MysqlAraclari gercek = MysqlAraclari::bul(QStringLiteral("/nonexistent"));
    ASSERT_FALSE(gercek.dump.isEmpty());
    DbParams yanlis = tdb.params();
    yanlis.password += QStringLiteral("-yanlis");

    klasor->ayarYaz(QStringLiteral("YedekKlasor"), yedekler);
    klasor->ayarYaz(QStringLiteral("YedekPeriyot"), QStringLiteral("0"));
    FixedClock saat(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
    Clock::install(&saat);
    // The automatic backup's name for 10 March in the backup folder. The failure cases must never
    // leave a file there.
    const QString oto = QDir(yedekler).filePath(YedekDosyaAdi::otomatik(tdb.params().database, {2026, 3, 10}));

    struct Durum {
        const char* ad;
        MysqlAraclari araclar;
        std::optional<DbParams> baglanti;
        const char* neden;
    };
    const Durum durumlar[] = {
        {"wrong password", gercek, yanlis, "Access denied"},
        {"exit 0 but cut output", sahte, std::nullopt, "yedeğin sonu yok"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A fresh engine per case, so tool and connection settings from one case do not carry into
        // the next.
        YedeklemeMotoru m(tdb.db());
        QStringList satirlar;
        QObject::connect(&m, &YedeklemeMotoru::logSatiri, [&](const QString& s) { satirlar << s; });
        m.araclariAyarla(d.araclar);
        if (d.baglanti) m.aracBaglantisiAyarla(*d.baglanti);
        OtoYedekleme otomatik(m);
        // Backoff trace: the first attempt at 11:00 fails and an immediate check is deferred. At
        // 11:01 a new attempt starts and fails. At 11:02:59 the check is still deferred, and the
        // log gives the next attempt as 11:03, which is 2 minutes after 11:01.
        ASSERT_EQ(otomatik.kontrolEt(), OtoYedekleme::Sonuc::Basladi);
        EXPECT_FALSE(m.bekle());
        // No new full dump at every check: again after 1 minute, then after 2, and the log says so.
        EXPECT_EQ(otomatik.kontrolEt(), OtoYedekleme::Sonuc::Ertelendi);
        saat.set(saat.now().addSecs(60));
        ASSERT_EQ(otomatik.kontrolEt(), OtoYedekleme::Sonuc::Basladi);
        EXPECT_FALSE(m.bekle());
        saat.set(saat.now().addSecs(119));
        EXPECT_EQ(otomatik.kontrolEt(), OtoYedekleme::Sonuc::Ertelendi);
        EXPECT_TRUE(satirlar.join(QLatin1Char('\n')).contains(QStringLiteral("sonraki deneme 2 dakika sonra (11:03)")))
            << satirlar.join(QLatin1Char('\n')).toStdString();
        // The clock is reset to 11:00 so the next case starts from the same time.
        saat.set(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
        // A failed automatic backup must not record a last-backup date.
        EXPECT_EQ(klasor->ayar(QStringLiteral("SonYedeklemeTarihi")), QStringLiteral("<yok>"));
        EXPECT_TRUE(QDir(yedekler).isEmpty()) << dosyalar(yedekler).join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(satirlar.join(QLatin1Char('\n')).contains(QString::fromUtf8(d.neden)))
            << satirlar.join(QLatin1Char('\n')).toStdString();
        // The same manual backup over an existing good file leaves that file alone.
        ASSERT_TRUE(yaz(oto, "onceki iyi yedek"));
        m.yedekAl(oto);
        EXPECT_FALSE(m.bekle());
        EXPECT_EQ(oku(oto), QByteArray("onceki iyi yedek"));
        QFile::remove(oto);
    }

    // With the real tools, the same automatic check succeeds, records the date and writes a
    // complete dump under the automatic name.
    motor->araclariAyarla(gercek);
    OtoYedekleme otomatik(*motor);
    ASSERT_EQ(otomatik.kontrolEt(), OtoYedekleme::Sonuc::Basladi);
    EXPECT_TRUE(motor->bekle()) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(klasor->ayar(QStringLiteral("SonYedeklemeTarihi")), QStringLiteral("10.03.2026"));
    EXPECT_TRUE(DumpDosyasi::tamamlanmis(oto));
    EXPECT_EQ(otomatik.kontrolEt(), OtoYedekleme::Sonuc::Gerekmiyor);
    // With period setting 0, a check at 09:59 the next day still reports that no backup is needed.
    saat.set(QDateTime(QDate(2026, 3, 11), QTime(9, 59)));
    EXPECT_EQ(otomatik.kontrolEt(), OtoYedekleme::Sonuc::Gerekmiyor);
}

TEST_F(YedeklemeTest, MissingToolsTouchNothing) {
    const QString dosya = iyiYedek();
    const auto once = saglamaToplamlari(tdb.db());
    struct Durum {
        const char* ad;
        bool dumpVar, istemciVar;
        const char* satir;
    };
    const Durum durumlar[] = {{"no dump tool", false, true, YedeklemeMetni::DumpYok},
                              {"no client", true, false, YedeklemeMetni::IstemciYok}};
    const MysqlAraclari gercek = MysqlAraclari::bul(klasor->yol());
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        log.clear();
        // The tool set is built from the real dump tool and client paths, with one of them emptied
        // per case.
        motor->araclariAyarla({d.dumpVar ? gercek.dump : QString(), d.istemciVar ? gercek.istemci : QString()});
        EXPECT_FALSE(geriYukle(dosya));
        // The log must hold exactly the one missing-tool line, showing that the check comes before
        // anything else is logged or run.
        EXPECT_EQ(log, QStringList{QString::fromUtf8(d.satir)});
        EXPECT_EQ(saglamaToplamlari(tdb.db()), once);
        EXPECT_TRUE(QDir(yedekler).isEmpty());
    }
    log.clear();
    motor->araclariAyarla({});
    // With no tools at all, a backup is also refused with only the missing-dump-tool line.
    EXPECT_FALSE(yedekAl(klasor->dosya(QStringLiteral("yok.dat"))));
    EXPECT_EQ(log, QStringList{QString::fromUtf8(YedeklemeMetni::DumpYok)});
}

// The password reaches the tools only through an owner-only option file that is gone
// afterwards: never on a command line (what ps shows), in the log or in a file left behind.
TEST_F(YedeklemeTest, PasswordNeverOnACommandLineOrLeftBehind) {
    const QString parola = tdb.params().password;
    // Skipped when the server has no password, because an empty string would trivially match
    // everywhere.
    if (parola.isEmpty()) GTEST_SKIP() << "the test server has no password";
    const QString bin = klasor->dosya(QStringLiteral("mysql/bin"));
    QDir().mkpath(bin);
    for (const char* arac : {"mariadb-dump", "mariadb"}) {
        const QString gercek = QStandardPaths::findExecutable(QString::fromLatin1(arac));
        ASSERT_FALSE(gercek.isEmpty());
        // Records the command line the process has (/proc/PID/cmdline is what ps prints) and
        // the option file's permissions, then becomes the real tool.
        const QByteArray betik = "#!/bin/sh\n"
                                 "d=$(dirname \"$0\")\n"
                                 "tr '\\0' ' ' < /proc/$$/cmdline >> \"$d/cmdline.log\"; echo >> \"$d/cmdline.log\"\n"
                                 "opt=\"${1#--defaults-extra-file=}\"\n"
                                 "echo \"$opt\" >> \"$d/secenek.log\"\n"
                                 "stat -c '%a' \"$opt\" \"$(dirname \"$opt\")\" >> \"$d/izin.log\"\n"
                                 "exec " + gercek.toUtf8() + " \"$@\"\n";
        ASSERT_TRUE(yaz(bin + QLatin1Char('/') + QLatin1String(arac), betik, true));
    }
    const QString dosya = klasor->dosya(QStringLiteral("y.dat"));
    ASSERT_TRUE(yedekAl(dosya)) << log.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(geriYukle(dosya)) << log.join(QLatin1Char('\n')).toStdString();

    const QStringList satirlar = QString::fromUtf8(oku(bin + QStringLiteral("/cmdline.log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three tool runs are expected: one for the backup, and the safety dump and the load of the
    // restore.
    ASSERT_EQ(satirlar.size(), 3);   // backup; safety backup and load of the restore
    for (const QString& s : satirlar) {
        EXPECT_FALSE(s.contains(parola)) << s.toStdString();
        EXPECT_TRUE(s.contains(QStringLiteral("--defaults-extra-file="))) << s.toStdString();
    }
    // Each run must see the option file at 600 and its folder at 700, so both are owner-only.
    EXPECT_EQ(QString::fromUtf8(oku(bin + QStringLiteral("/izin.log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("600"), QStringLiteral("700")} + QStringList{QStringLiteral("600"), QStringLiteral("700")} +
               QStringList{QStringLiteral("600"), QStringLiteral("700")}));
    // Every recorded option file and its folder must be gone after the runs.
    for (const QString& secenek : QString::fromUtf8(oku(bin + QStringLiteral("/secenek.log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        EXPECT_FALSE(QFileInfo::exists(secenek)) << secenek.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(secenek).path())) << secenek.toStdString();
    }
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(parola));
    // The logged command lines show the password masked as -p***.
    EXPECT_TRUE(logIcerir(QStringLiteral("-p***")));
    // Every file of the program folder but the settings file (which holds the connection).
    for (const QString& f : dosyalar(klasor->yol())) {
        // The settings file is skipped because it holds the connection, password included.
        if (QFileInfo(f).fileName() == QLatin1String("Ayarlar.ini")) continue;
        EXPECT_FALSE(oku(f).contains(parola.toUtf8())) << f.toStdString();
    }
}

} // namespace
