// The pure parts of the channels and the panel: card text, pass time, baud codes, the command
// line with its terminal filter, and the headless output line.
#include "Headless.h"
#include "Kanal.h"
#include "GecisMotoru.h"
#include "OlayIsleyici.h"
#include "ScopedClock.h"
#include "core/Db.h"
#include "PanelKomutSatiri.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(KartMetniTest, EnrolmentNumberFittedToWidth) {
    struct Durum {
        const char* enroll;
        int uzunluk;
        const char* beklenen;
    } const durumlar[] = {
        {"42", 6, "000042"},
        {"1234567", 6, "234567"},
        {"123456", 6, "123456"},
        {"0", 6, "000000"},
        {"abc", 6, "?????"},
        {"", 6, "?????"},
        {"-5", 6, "?????"},
        {"12 34", 6, "?????"},
        {"3000000000", 10, "3000000000"},   // above 32 bits: still a card number
        {"4711", 0, "4711"},                 // no width: the number as it is
        {"99999999999999999999999", 6, "?????"},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(KartMetni(QString::fromLatin1(d.enroll), d.uzunluk), QString::fromLatin1(d.beklenen)) << d.enroll;
}

// Source 0 takes the computer's clock, sources 1 and 2 the terminal's date and time; with `saniye`
// 0 the seconds are dropped (10:20:30.456 gives 10:20:00), and milliseconds are dropped in every
// case.
TEST(GecisZamaniTest, SourceAndSeconds) {
    const QDateTime simdi(QDate(2026, 3, 2), QTime(10, 20, 30, 456));
    struct Durum {
        int kaynak, saniye;
        int yil, ay, gun, saat, dakika, sn;
        QDateTime beklenen;
    } const durumlar[] = {
        {0, 0, 2020, 1, 1, 8, 15, 42, QDateTime(QDate(2026, 3, 2), QTime(10, 20, 0))},
        {0, 1, 2020, 1, 1, 8, 15, 42, QDateTime(QDate(2026, 3, 2), QTime(10, 20, 30))},
        {1, 0, 2026, 3, 1, 8, 15, 42, QDateTime(QDate(2026, 3, 1), QTime(8, 15, 0))},
        {1, 1, 2026, 3, 1, 8, 15, 42, QDateTime(QDate(2026, 3, 1), QTime(8, 15, 42))},
        {2, 1, 2026, 3, 1, 8, 15, 42, QDateTime(QDate(2026, 3, 1), QTime(8, 15, 42))},
        // A terminal that sends no valid date: the computer's clock.
        {1, 1, 0, 0, 0, 0, 0, 0, QDateTime(QDate(2026, 3, 2), QTime(10, 20, 30))},
        {1, 1, 2026, 2, 30, 8, 0, 0, QDateTime(QDate(2026, 3, 2), QTime(10, 20, 30))},
    };
    for (const auto& d : durumlar) {
        const QDateTime t = GecisZamaniSec(d.kaynak, d.saniye, simdi, d.yil, d.ay, d.gun, d.saat, d.dakika, d.sn);
        EXPECT_EQ(t.date(), d.beklenen.date()) << d.kaynak << " " << d.saniye;
        EXPECT_EQ(t.time(), d.beklenen.time()) << d.kaynak << " " << d.saniye;
    }
}

TEST(BaudTest, CodesToRates) {
    // Only codes 1 to 5 map to a rate; every other value gives 0, including a rate passed as
    // though it were a code.
    const std::pair<int, int> durumlar[] = {{1, 9600}, {2, 19200}, {3, 38400}, {4, 57600}, {5, 115200},
                                            {0, 0},    {6, 0},     {7, 0},     {-1, 0},    {115200, 0}};
    for (auto [kod, hiz] : durumlar) EXPECT_EQ(BaudHizi(kod), hiz) << kod;
}

// The first argument names the panel; later ones become terminal numbers only when they are
// non-negative whole numbers, so "x", "-3" and "1) or (1=1" are dropped.
TEST(PanelKomutSatiriTest, PanelNameTerminalsAndFilter) {
    struct Durum {
        QStringList args;
        const char* ornek;
        const char* baslik;
        QList<int> cihazlar;
        const char* filtre;
    } const durumlar[] = {
        {{}, "Norvasta Gatekeeper", "Gatekeeper 1.2", {}, ""},
        {{"Kat2"}, "Norvasta Gatekeeper [Kat2]", "Gatekeeper_Kat2 1.2", {}, ""},
        {{"Kat2", "3", "x", "5"}, "Norvasta Gatekeeper [Kat2]", "Gatekeeper_Kat2 1.2", {3, 5},
         " where CihazNo in (?, ?)"},
        {{"P", "-3", "4"}, "Norvasta Gatekeeper [P]", "Gatekeeper_P 1.2", {4}, " where CihazNo in (?)"},
        // Only arguments 2 to 11 are looked at.
        {{"P", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, "Norvasta Gatekeeper [P]",
         "Gatekeeper_P 1.2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         " where CihazNo in (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"},
        // Text that would change a statement is no terminal number.
        {{"P", "1) or (1=1", "2"}, "Norvasta Gatekeeper [P]", "Gatekeeper_P 1.2", {2}, " where CihazNo in (?)"},
    };
    for (const auto& d : durumlar) {
        const PanelKomutSatiri k = PanelKomutSatiri::coz(d.args);
        EXPECT_EQ(k.ornekBasligi(), QString::fromUtf8(d.ornek)) << d.args.join(' ').toStdString();
        EXPECT_EQ(k.baslik(QStringLiteral("1.2")), QString::fromUtf8(d.baslik));
        EXPECT_EQ(k.cihazlar, d.cihazlar);
        EXPECT_EQ(k.filtre(), QString::fromLatin1(d.filtre));
        // The filter has one placeholder per terminal, and the numbers go in as separate bound
        // values, never into the text.
        EXPECT_EQ(k.filtreDegerleri().size(), d.cihazlar.size());
    }
}

TEST(HeadlessSatirTest, DateTimeTerminalCardNameLabel) {
    GecisSonucu s;
    s.karar = true;
    s.gecisZamani = QDateTime(QDate(2026, 3, 2), QTime(8, 15, 0));
    s.cihazNo = 3;
    s.kartNo = QStringLiteral("004711");
    s.isim = QStringLiteral("Ayşe Yılmaz");
    s.kod = 1;
    // Fields are joined by tabs: date as yyyy-MM-dd, time with seconds, terminal, card, name and
    // the code's label.
    EXPECT_EQ(KararSatiri(s), QStringLiteral("2026-03-02\t08:15:00\t3\t004711\tAyşe Yılmaz\tGeçiş İzni Verildi"));
    s.kod = 13;
    EXPECT_TRUE(KararSatiri(s).endsWith(QStringLiteral("\tKart ile Geçiş Yetkisi Yok")));
    s.kod = 6;
    EXPECT_TRUE(KararSatiri(s).endsWith(QStringLiteral("\tAnti Pass Back")));
    s.kod = 7;
    // A code with no label is written as "Kod" and its number.
    EXPECT_TRUE(KararSatiri(s).endsWith(QStringLiteral("\tKod 7")));
}

TEST(SonucEtiketiTest, EveryCodeTheDecisionWritesHasALabel) {
    for (int kod : {SonucKodu::Izinli, SonucKodu::YetkiYok, SonucKodu::HakYok, SonucKodu::TanimsizPersonel,
                    SonucKodu::AntiPassBack, SonucKodu::TarihHatasi, SonucKodu::KapiDolu + GecisTipi::Sifre,
                    SonucKodu::KapiDolu + GecisTipi::Parmak, SonucKodu::KapiDolu + GecisTipi::Kart,
                    SonucKodu::KapiDolu + GecisTipi::Yuz, SonucKodu::ZiyaretSaatiDisinda, SonucKodu::TanimsizZiyaretci})
        EXPECT_FALSE(SonucEtiketi(kod).isEmpty()) << kod;
    // Codes 12, 13 (checked through the output line above) and 14 name fingerprint, card and face
    // in turn.
    EXPECT_EQ(SonucEtiketi(12), QStringLiteral("Parmak İzi ile Geçiş Yetkisi Yok"));
    EXPECT_EQ(SonucEtiketi(14), QStringLiteral("Yüz ile Geçiş Yetkisi Yok"));
}

TEST(OlayIsleyiciTest, ComputerTimeIsTheArrivalNotTheHandling) {
    // No database: every statement counts as failed, the card is unknown; only the time matters.
    Db db;
    GecisMotoru motor(db);
    motor.setBaglantiKopuk(true);
    OlayAyarlari a;
    a.zamanKaynak = 0;
    a.zamanSaniye = 1;
    OlayIsleyici olay(motor, a);
    QList<GecisSonucu> kararlar;
    QObject::connect(&olay, &OlayIsleyici::kararVerildi, [&](const GecisSonucu& s) { kararlar << s; });
    ScopedClock saat(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
    // The arrival moment is taken before the clock moves 2.5 seconds on.
    const qint64 gelis = saat.clock().monotonicMs();
    saat.advanceMs(2500);   // handled 2.5 s after it came off the line
    // Given the arrival, the pass time is 10:00:00; the second call has none and gets the handling
    // time, 10:00:02.5, shown as 10:00:02.
    olay.AttTransactionEx(1, QStringLiteral("42"), 0, 0, 2, 2030, 1, 1, 1, 1, 1, 0, gelis);
    olay.AttTransactionEx(2, QStringLiteral("42"), 0, 0, 2, 2030, 1, 1, 1, 1, 1, 0);
    ASSERT_EQ(kararlar.size(), 2);
    EXPECT_EQ(kararlar[0].gecisZamani, QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
    EXPECT_EQ(kararlar[1].gecisZamani, QDateTime(QDate(2026, 3, 2), QTime(10, 0, 2)));
    // With no usable database the card is unknown, and code 5 is what that yields here.
    EXPECT_EQ(kararlar[0].kod, 5);
}
