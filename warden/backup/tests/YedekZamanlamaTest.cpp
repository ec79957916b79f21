// The automatic backup's decision against the clock, the settings texts and the file names.
#include "Ayarlar.h"
#include "IniFile.h"
#include "YedekAyarlari.h"
#include "YedekDosyaAdlari.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Parses the "now" of each case. A text not in this exact form gives an invalid QDateTime.
QDateTime an(const char* metin) { return QDateTime::fromString(QString::fromLatin1(metin), QStringLiteral("yyyy-MM-dd HH:mm")); }

// Each row gives the settings as stored texts plus a moment, and the expected decision. The weekly
// rows trace the period: from 03.03 to 09.03 is six days, so it is not due; 10.03 is the seventh
// day and is due only from the set time 10:00. "month from the 31st" expects due on 28.02.2026, so
// a month from a day the next month lacks is reached at that month's last day.
TEST(YedekZamanlama, DueByPeriodAndTimeOfDay) {
    struct Durum {
        const char* ad;
        YedekPeriyodu periyot;
        const char* son;     // SonYedeklemeTarihi
        const char* saat;    // YedeklemeSaati
        bool acik;
        const char* simdi;
        bool gerekli;
    };
    using P = YedekPeriyodu;
    const Durum durumlar[] = {
        {"first check after 10:00", P::HerGun, "01.01.2000", "10:00", true, "2026-03-10 10:00", true},
        {"09:00 start waits", P::HerGun, "01.01.2000", "10:00", true, "2026-03-10 09:59", false},
        {"switched off", P::HerGun, "01.01.2000", "10:00", false, "2026-03-10 12:00", false},
        {"same day again", P::HerGun, "10.03.2026", "10:00", true, "2026-03-10 23:59", false},
        {"next day", P::HerGun, "09.03.2026", "10:00", true, "2026-03-10 10:00", true},
        {"own time not yet", P::HerGun, "09.03.2026", "18:30", true, "2026-03-10 18:29", false},
        {"own time reached", P::HerGun, "09.03.2026", "18:30", true, "2026-03-10 18:30", true},
        {"week: six days", P::HaftadaBir, "03.03.2026", "10:00", true, "2026-03-09 12:00", false},
        {"week: seventh day", P::HaftadaBir, "03.03.2026", "10:00", true, "2026-03-10 10:00", true},
        {"week: seventh day early", P::HaftadaBir, "03.03.2026", "10:00", true, "2026-03-10 09:00", false},
        {"month: a day short", P::AydaBir, "10.02.2026", "10:00", true, "2026-03-09 12:00", false},
        {"month: reached", P::AydaBir, "10.02.2026", "10:00", true, "2026-03-10 10:00", true},
        {"month from the 31st", P::AydaBir, "31.01.2026", "10:00", true, "2026-02-28 10:00", true},
        {"unreadable date: as 2000", P::AydaBir, "bozuk", "10:00", true, "2026-02-28 10:00", true},
        {"last date in the future", P::HerGun, "01.01.2030", "10:00", true, "2026-03-10 12:00", false},
    };
    for (const Durum& d : durumlar) {
        // The row name is attached to any failure, since all rows run in one test.
        SCOPED_TRACE(d.ad);
        OtoYedekAyari a;
        a.periyot = d.periyot;
        a.acik = d.acik;
        a.sonTarih = sonYedeklemeTarihiCoz(QString::fromLatin1(d.son));
        a.saat = yedeklemeSaatiCoz(QString::fromLatin1(d.saat));
        EXPECT_EQ(otoYedekZamani(a, an(d.simdi)), d.gerekli);
    }
}

TEST(YedekZamanlama, SettingTextsReadByPosition) {
    struct Tarih {
        const char* metin;
        QDate beklenen;
    };
    // Each part is read by its position. "xx.07.2025" keeps month and year and takes day 1.
    // "31.02.2020" is not a real date and falls back whole to 01.01.2000, the same as an empty
    // text.
    const Tarih tarihler[] = {{"01.01.2000", {2000, 1, 1}}, {"15.07.2025", {2025, 7, 15}}, {"", {2000, 1, 1}},
                              {"31.02.2020", {2000, 1, 1}}, {"xx.07.2025", {2025, 7, 1}}};
    for (const Tarih& t : tarihler) EXPECT_EQ(sonYedeklemeTarihiCoz(QString::fromLatin1(t.metin)), t.beklenen) << t.metin;
    // Writing pads day and month to two digits, the same dd.MM.yyyy shape the reader expects.
    EXPECT_EQ(sonYedeklemeTarihiMetni({2026, 3, 5}), QStringLiteral("05.03.2026"));

    struct Saat {
        const char* metin;
        QTime beklenen;
    };
    // Same rule for the time. "ab:15" keeps minute 15 with the default hour 10, while "25:99" is
    // out of range and gives 10:00 whole.
    const Saat saatler[] = {{"10:00", {10, 0}}, {"07:45", {7, 45}}, {"", {10, 0}}, {"25:99", {10, 0}}, {"ab:15", {10, 15}}};
    for (const Saat& s : saatler) EXPECT_EQ(yedeklemeSaatiCoz(QString::fromLatin1(s.metin)), s.beklenen) << s.metin;
}

// Only YedekPeriyot is written (as "2"). Reading maps it to AydaBir, takes "on" and 01.01.2000 as
// defaults, and also writes the missing YedeklemeSaati as 10:00 back into the file.
TEST(YedekZamanlama, ReadingWritesTheMissingBackupTime) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("Ayarlar.ini"));
    IniFile ini(yol);
    ini.writeString(QStringLiteral("AYARLAR"), QStringLiteral("YedekPeriyot"), QStringLiteral("2"));
    AyarDosyasi ayarlar(yol);
    const OtoYedekAyari a = otoYedekAyariOku(ayarlar);
    EXPECT_EQ(a.periyot, YedekPeriyodu::AydaBir);
    EXPECT_TRUE(a.acik);
    EXPECT_EQ(a.sonTarih, QDate(2000, 1, 1));
    EXPECT_EQ(ini.readString(QStringLiteral("Ayarlar"), QStringLiteral("YedeklemeSaati"), {}), QStringLiteral("10:00"));
}

TEST(YedekZamanlama, FileNames) {
    // 09:07 is chosen so the names show the hour and minute padded to "0907".
    const QDateTime t(QDate(2026, 3, 5), QTime(9, 7));
    EXPECT_EQ(YedekDosyaAdi::elle(QStringLiteral("access"), t), QStringLiteral("access_yedek_20260305_0907.dat"));
    EXPECT_EQ(YedekDosyaAdi::guvenlik(QStringLiteral("access"), t), QStringLiteral("access_yedek_20260305_0907_gerial.dat"));
    // The automatic name puts the date first and has no time, so at most one such name exists per
    // day.
    EXPECT_EQ(YedekDosyaAdi::otomatik(QStringLiteral("access"), t.date()), QStringLiteral("20260305_oto_yedek_access.dat"));
}

} // namespace
