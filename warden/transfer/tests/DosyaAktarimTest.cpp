// Transfer file lines: the three formats and bad input, and the import with its backup.
#include "CoreApp.h"
#include "Cp1254.h"
#include "AktarimKonumu.h"
#include "DosyaAktarimi.h"
#include "TransferAyarlari.h"
#include "TransferSatiri.h"
#include "TransferTestVerisi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using TransferSatirlari::coz;

namespace {

// Holds one coz case: format number, raw line, whether a value is expected, and the fields
// expected when it is.
struct SatirDurumu {
    int format;
    const char* satir;
    bool alinir;
    TransferSatiri beklenen;   // card, date, time, terminal, direction
};

// Cases of note: blanks and control characters at the ends are trimmed. In format 3 a non-number
// direction falls back to the entry text and non-number terminal fields count as 0. Exactly 10
// characters gives nothing, while 11 gives a record holding only the first 5 as terminal. A
// six-digit terminal, a 24-digit card and an over-long date are cut to 5, 20 and 10. Quotes and
// semicolons pass through as text, and format 7 yields all-empty fields.
const SatirDurumu kSatirlar[] = {
    {1, "001,00012345,1,2010/05/23,08:15:00", true, {"00012345", "2010/05/23", "08:15", "001", "1"}},
    {1, "001 00012345 1 2010/05/23 08:15:00", true, {"00012345", "2010/05/23", "08:15", "001", "1"}},
    {1, "  001,00012345,1,2010/05/23,08:15:00 \t\r", true, {"00012345", "2010/05/23", "08:15", "001", "1"}},
    // A blank after the first comma is an empty field: the later fields shift by one.
    {1, "001, 00012345,1,2010/05/23,08:15:00", true, {"", "1", "2010/", "001", "00012"}},
    {2, "001,00012345,0,2010/05/23,08:15:00", true, {"00012345", "2010/05/23", "08:15", "001", "0"}},
    {0, "001,00012345,0,2010/05/23,08:15:00", true, {"00012345", "2010/05/23", "08:15", "001", "0"}},
    {1, "001,000012,0,2010/05/23 08:15:00", true, {"000012", "2010/05/23", "08:15", "001", "0"}},   // face line
    {3, "1,2,x,00012345,2,2010/05/23,08:15:00", true, {"00012345", "2010/05/23", "08:15:00", "12", "C"}},
    {3, "1,2,x,00012345,1,2010/05/23,08:15:00", true, {"00012345", "2010/05/23", "08:15:00", "12", "G"}},
    {3, "a,b,x,00012345,?,2010/05/23,08:15:00", true, {"00012345", "2010/05/23", "08:15:00", "0", "G"}},
    {3, "2147483647,9,x,1,1,2010/05/23,08:15", true, {"1", "2010/05/23", "08:15", "21474", "G"}},   // no overflow
    {1, "0123456789", false, {}},
    {1, "01234567890", true, {"", "", "", "01234", ""}},
    {1, "123456,00012345,1,2010/05/23,08:15", true, {"00012345", "2010/05/23", "08:15", "12345", "1"}},
    {1, "001,123456789012345678901234,1,2010/05/23,08:15", true, {"12345678901234567890", "2010/05/23", "08:15", "001", "1"}},
    {1, "001,00012345", true, {"00012345", "", "", "001", ""}},
    {1, "001,\"x';drop;--,1,2010/05/23,08:15", true, {"\"x';drop;--", "2010/05/23", "08:15", "001", "1"}},
    {1, "001,12345,1,2010/05/23/24/25,08:15", true, {"12345", "2010/05/23", "08:15", "001", "1"}},
    {7, "001,00012345,1,2010/05/23,08:15:00", true, {"", "", "", "", ""}},
};

} // namespace

// ASSERT_EQ inside the loop leaves the whole test at the first case with the wrong presence, so
// later cases go unchecked; SCOPED_TRACE names the format and line in any failure.
TEST(TransferSatiriTest, BicimlerVeBozukSatirlar) {
    for (const SatirDurumu& d : kSatirlar) {
        SCOPED_TRACE(std::to_string(d.format) + " " + d.satir);
        const auto t = coz(QString::fromUtf8(d.satir), d.format, QStringLiteral("G"), QStringLiteral("C"));
        ASSERT_EQ(t.has_value(), d.alinir);
        if (t) {
            EXPECT_EQ(t->kartNo, d.beklenen.kartNo);
            EXPECT_EQ(t->tarih, d.beklenen.tarih);
            EXPECT_EQ(t->saat, d.beklenen.saat);
            EXPECT_EQ(t->cihazNo, d.beklenen.cihazNo);
            EXPECT_EQ(t->gcDurum, d.beklenen.gcDurum);
        }
    }
}

// "ÇIKIŞ-KAPISI" is cut to seven characters, not bytes; hour 24 passes through because the
// function only formats numbers.
TEST(TransferSatiriTest, YazilanSatirlar) {
    EXPECT_EQ(TransferSatirlari::kartCihaziSatiri(1, "42", "1", 2010, 5, 23, 8, 15, 0), "001,000042,1,2010/05/23,08:15:00");
    EXPECT_EQ(TransferSatirlari::kartCihaziSatiri(12, "1234567", "ÇIKIŞ-KAPISI", 2010, 5, 23, 24, 0, 0),
              "012,234567,ÇIKIŞ-K,2010/05/23,24:00:00");
    EXPECT_EQ(TransferSatirlari::faceSatiri(1, 12, 0, "2010-05-23 08:15:00"), "001,000012,0,2010/05/23 08:15:00");
}

// Each test gets a fresh temporary folder as program folder holding the transfer file, and a fixed
// today's date so the daily backup path is known in advance.
class DosyaAktarimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        a.programKlasoru = dir.path();
        a.aktarimDosyasi = dir.filePath(QStringLiteral("Hareketler.txt"));
    }
    // WriteOnly truncates, so each call replaces the whole transfer file; the QFile closes at
    // scope end, before the import reads it.
    void dosyaYaz(const QByteArray& b) {
        QFile f(a.aktarimDosyasi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // "<missing>" lets a test tell a missing file from an empty one.
    QByteArray oku(const QString& yol) {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    TestDatabase tdb{TestDatabase::SharedTablesUpgraded};
    QTemporaryDir dir;
    TransferAyarlari a;
    const QDate bugun{2026, 12, 13};
};

TEST_F(DosyaAktarimTest, HerSatirAlinirYedeklenirSonraDosyaBosalir) {
    const QByteArray uzun = "001," + QByteArray(1 << 20, '7') + ",1,2010/05/23,08:15";
    QByteArray dosya;
    dosya += "001,00012345,1,2010/05/23,08:15:00\r\n";                 // CRLF
    dosya += "002,00000042,0,2010/05/23,17:30:00\n";                   // LF
    dosya += "short\n\n";                                             // skipped
    dosya += "003,\xde\xdd\xfe\xf0,1,2010/05/23,08:15\n";            // Windows-1254: Şİşğ
    dosya += "004,\xc5\x9e\xc4\xb0,1,2010/05/23,08:15\n";            // UTF-8: Şİ
    // The explicit length keeps the NUL byte where the literal would otherwise end.
    dosya += QByteArray("005,12\0" "34,1,2010/05/23,08:15\n", 30);    // NUL inside
    dosya += "006,\x01\x02\x80\x81\xff,1,2010/05/23,08:15\n";        // binary bytes
    dosya += "007,x\"';drop table personel;--,1,2010/05/23,08:15\n";
    dosya += uzun + "\r\n";
    dosya += "008,00012345,1,2010/05/23,08:15";                       // no final line break
    dosyaYaz(dosya);

    const DosyaAktarimSonucu s = KayitlariDosyadanAl(tdb.db(), a, bugun);
    ASSERT_EQ(s.durum, DosyaAktarimSonucu::Tamam) << s.hata.toStdString();
    // The megabyte line is no record: reported with its line number rather than staged cut short.
    EXPECT_EQ(s.alinan, 8);
    ASSERT_EQ(s.reddedilen.size(), 1);
    EXPECT_EQ(s.reddedilen[0].satirNo, 10);
    // Each line is decoded on its own, so the Windows-1254 and UTF-8 lines both come out as
    // letters. The NUL stays inside the card, bytes that are not valid UTF-8 are read as
    // Windows-1254, and the quote line's card ends at its first space.
    const QStringList kartlar = TransferTestVerisi::satirlar(
        tdb.db(), QStringLiteral("select CihazNo, KartNo, HataNo from access_transfer order by id"));
    EXPECT_EQ(kartlar, (QStringList{"001|00012345|0", "002|00000042|0", QString::fromUtf8("003|Şİşğ|0"),
                                    QString::fromUtf8("004|Şİ|0"), QString::fromUtf8("005|12\0" "34|0", 11),
                                    QStringLiteral("006|") + Cp1254::decode("\x01\x02\x80\x81\xff") + "|0",
                                    "007|x\"';drop|0", "008|00012345|0"}));
    // The personel table still answers with 0 rows: the line's text was stored as data only.
    EXPECT_EQ(TransferTestVerisi::satirlar(tdb.db(), QStringLiteral("select count(*) from personel")), QStringList{"0"});

    // The backup holds every imported line byte for byte; the transfer file is empty.
    QByteArray yedek;
    // The expected backup is every line satirlar keeps, the refused long line included, each
    // ending in CRLF; short and empty lines are not in it.
    for (const QByteArray& satir : TransferSatirlari::satirlar(dosya)) yedek += satir + "\r\n";
    EXPECT_EQ(TransferSatirlari::satirlar(dosya).size(), 9);
    EXPECT_EQ(oku(IceAktarimYedegi(dir.path(), bugun)), yedek);
    // The transfer file is emptied, not removed: it reads as empty rather than "<missing>".
    EXPECT_EQ(oku(a.aktarimDosyasi), QByteArray());

    // A second import the same day appends to the backup.
    dosyaYaz("009,00012345,1,2010/05/24,08:15\n");
    ASSERT_EQ(KayitlariDosyadanAl(tdb.db(), a, bugun).alinan, 1);
    EXPECT_EQ(oku(IceAktarimYedegi(dir.path(), bugun)), yedek + "009,00012345,1,2010/05/24,08:15\r\n");
}

// A file saved with a UTF-8 byte order mark: its first record keeps its terminal number.
TEST_F(DosyaAktarimTest, BaytSiraIsaretiIlkSatiraKarismaz) {
    dosyaYaz("\xEF\xBB\xBF" "001,00012345,1,2010/05/23,08:15:00\r\n002,00000042,0,2010/05/23,17:30:00\r\n");
    const DosyaAktarimSonucu s = KayitlariDosyadanAl(tdb.db(), a, bugun);
    ASSERT_EQ(s.durum, DosyaAktarimSonucu::Tamam) << s.hata.toStdString();
    EXPECT_EQ(TransferTestVerisi::satirlar(tdb.db(), QStringLiteral("select CihazNo, KartNo from access_transfer order by id")),
              (QStringList{"001|00012345", "002|00000042"}));
    EXPECT_EQ(oku(IceAktarimYedegi(dir.path(), bugun)),
              QByteArray("001,00012345,1,2010/05/23,08:15:00\r\n002,00000042,0,2010/05/23,17:30:00\r\n"));
}

TEST_F(DosyaAktarimTest, YedekYazilamazsaDosyaOlduguGibiKalir) {
    const QByteArray dosya = "001,00012345,1,2010/05/23,08:15:00\r\n";
    dosyaYaz(dosya);
    // A plain file named Yedekler takes the place of the backup folder, so the backup cannot be
    // written.
    QFile engel(dir.filePath(QStringLiteral("Yedekler")));   // a file where the folder should be
    ASSERT_TRUE(engel.open(QIODevice::WriteOnly));
    engel.close();
    const DosyaAktarimSonucu s = KayitlariDosyadanAl(tdb.db(), a, bugun);
    EXPECT_EQ(s.durum, DosyaAktarimSonucu::Hata);
    EXPECT_FALSE(s.hata.isEmpty());
    EXPECT_EQ(oku(a.aktarimDosyasi), dosya);
    // The line is in the table despite the error, so staging precedes the backup write and the
    // transfer file is left whole for the retry.
    EXPECT_EQ(TransferTestVerisi::satirlar(tdb.db(), QStringLiteral("select count(*) from access_transfer")),
              QStringList{"1"});

    // Once the backup can be written the import ends without staging the line again.
    ASSERT_TRUE(QFile::remove(engel.fileName()));
    const DosyaAktarimSonucu t = KayitlariDosyadanAl(tdb.db(), a, bugun);
    ASSERT_EQ(t.durum, DosyaAktarimSonucu::Tamam) << t.hata.toStdString();
    EXPECT_EQ(t.alinan, 0);
    EXPECT_EQ(TransferTestVerisi::satirlar(tdb.db(), QStringLiteral("select count(*) from access_transfer")),
              QStringList{"1"});
    // After the retry the backup holds the line once and the transfer file is empty.
    EXPECT_EQ(oku(IceAktarimYedegi(dir.path(), bugun)), dosya);
    EXPECT_EQ(oku(a.aktarimDosyasi), QByteArray());
}

// Missing fields are staged as empty text, as other programs reading the table expect.
// An empty field of a whole line is staged as empty text (never NULL); a line the format cannot
// take whole (missing fields, a run-on line of megabytes) is not staged in part but reported with
// its line number, and kept in the backup.
TEST_F(DosyaAktarimTest, BosAlanBosMetinEksikVeUzunSatirRaporlanir) {
    const QByteArray uzun = "011,00012345,1,2010/05/23,08:15:00" + QByteArray(10 * 1024 * 1024, '7');
    dosyaYaz("001,,1,2010/05/23,08:15:00\r\n"
             "001,00012345\r\n"
             "\r\n"
             "01234567890\r\n" +
             uzun + "\n"
             "002,00012345,1,2010/05/23,08:16:00\r\n");
    const DosyaAktarimSonucu r = KayitlariDosyadanAl(tdb.db(), a, bugun);
    ASSERT_EQ(r.durum, DosyaAktarimSonucu::Tamam) << r.hata.toStdString();
    EXPECT_EQ(r.alinan, 2);
    EXPECT_EQ(TransferTestVerisi::satirlar(
                  tdb.db(), QStringLiteral("select concat_ws('|', isnull(KartNo), KartNo, CihazNo) from access_transfer "
                                           "order by id")),
              (QStringList{"0||001", "0|00012345|002"}));
    ASSERT_EQ(r.reddedilen.size(), 3);
    const int satirNolari[] = {2, 4, 5};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.reddedilen[i].satirNo, satirNolari[i]);
    EXPECT_TRUE(r.reddedilen[0].neden.startsWith(QStringLiteral("eksik alan"))) << r.reddedilen[0].neden.toStdString();
    EXPECT_TRUE(r.reddedilen[2].neden.startsWith(QStringLiteral("satır çok uzun"))) << r.reddedilen[2].neden.toStdString();
    // reddedilenMetinleri puts the line number in front, as in "2. satır alınmadı".
    EXPECT_TRUE(r.reddedilenMetinleri().value(0).startsWith(QStringLiteral("2. satır alınmadı")));
    // The backup exceeds 10 MiB, so the refused run-on line is kept in it.
    EXPECT_EQ(QFileInfo(IceAktarimYedegi(dir.path(), bugun)).size() > 10 * 1024 * 1024, true);
}

// An import stopped while a statement was in flight: the next run stages that statement's lines
// again only when they did not get in, and goes on with the rest either way.
TEST_F(DosyaAktarimTest, YarimKalanIceAktarmaKaldigiYerdenSurer) {
    const QByteArray dosya = "001,00000001,1,2010/05/23,08:15:00\r\n001,00000002,1,2010/05/23,08:15:00\r\n"
                             "001,00000003,1,2010/05/23,08:15:00\r\n001,00000004,1,2010/05/23,08:15:00\r\n";
    struct Durum {
        const char* ad;
        bool girdi;       // the in-flight statement (lines 2 and 3) reached the table
        bool baskaDosya;  // the recorded position is about other bytes
        const char* beklenen;
    };
    // Card 1 is staged and a position is recorded with the highest id at that moment; when girdi
    // is set, cards 2 and 3 are inserted afterwards. The first two cases end with each card once.
    // In the third the position's ozet comes from other bytes, so the file is staged from its
    // first line again after the three rows already there.
    const Durum durumlar[] = {
        {"statement got in", true, false, "00000001,00000002,00000003,00000004"},
        {"statement lost", false, false, "00000001,00000002,00000003,00000004"},
        {"other file", true, true, "00000001,00000002,00000003,00000001,00000002,00000003,00000004"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The table is emptied for each case so the expected card lists start from nothing.
        ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from access_transfer")));
        dosyaYaz(dosya);
        const auto sahnele = [&](const char* kart) {
            ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into access_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, "
                                                    "NedenKodu, HataNo) values (?, '2010/05/23', '08:15', '001', '1', '0', 0)"),
                                     {QString::fromLatin1(kart)}));
        };
        sahnele("00000001");
        AktarimKonumu k;
        k.boyut = dosya.size();
        k.ozet = AktarimKonumu::ozetle(d.baskaDosya ? QByteArray("baska") : dosya);
        k.alinan = 1;
        k.bekleyen = 3;
        k.enBuyukId = tdb.db().scalar(QStringLiteral("select max(id) from access_transfer"));
        // The position is written against the transfer file's path; after a successful import the
        // file at AktarimKonumu::yol is gone.
        ASSERT_TRUE(k.yaz(a.aktarimDosyasi, nullptr));
        if (d.girdi) {
            sahnele("00000002");
            sahnele("00000003");
        }
        const DosyaAktarimSonucu s = KayitlariDosyadanAl(tdb.db(), a, bugun);
        ASSERT_EQ(s.durum, DosyaAktarimSonucu::Tamam) << s.hata.toStdString();
        EXPECT_EQ(TransferTestVerisi::satirlar(tdb.db(), QStringLiteral("select group_concat(KartNo order by id) from access_transfer")),
                  QStringList{QString::fromLatin1(d.beklenen)});
        EXPECT_EQ(oku(a.aktarimDosyasi), QByteArray());
        EXPECT_FALSE(QFile::exists(AktarimKonumu::yol(a.aktarimDosyasi)));
    }
}

TEST_F(DosyaAktarimTest, DosyaYoksaHicbirSeyDegismez) {
    const DosyaAktarimSonucu s = KayitlariDosyadanAl(tdb.db(), a, bugun);
    EXPECT_EQ(s.durum, DosyaAktarimSonucu::DosyaYok);
    EXPECT_EQ(s.hata, QString::fromUtf8(DosyaYokMetni));
    // No backup folder is created when there is no transfer file.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("Yedekler"))).exists());
}
