/*
 * Checks how a record line template is parsed by FormatDuzenle and filled in by SatirHazirla, and
 * how KartCihazSaati builds its clock texts. Each case of the parameter table gives a template and
 * a record and the exact line expected. Every record comes from kayit, so the fields are terminal
 * 1, record 4711, direction "1", 2010-05-23 08:15:00 unless a case changes the number or the
 * direction. Templates that cannot be used give the default line kVarsayilan.
 */
#include "CihazIslemleri.h"
#include "KartCihazSaati.h"
#include "SatirSablonu.h"

#include <gtest/gtest.h>

namespace {

// Seconds are 0, so fields for seconds come out as 00.
HareketBilgisi kayit(quint32 no = 4711, const char* yon = "1") {
    HareketBilgisi h;
    h.cihazNo = 1;
    h.kayitNo = no;
    h.yon = QString::fromUtf8(yon);
    h.yil = 2010, h.ay = 5, h.gun = 23, h.saat = 8, h.dakika = 15, h.saniye = 0;
    return h;
}

// Default layout: terminal to 3 digits, record to 6, direction, date and time.
const QString kVarsayilan = QStringLiteral("001,004711,1,2010/05/23,08:15:00");

struct Durum {
    const char* ad;
    QString sablon;
    HareketBilgisi h;
    QString beklenen;
};

// Each Durum's ad names the generated test case, so names must be unique and valid identifiers.
class SablonTablosu : public ::testing::TestWithParam<Durum> {};

TEST_P(SablonTablosu, SatirHazirla) {
    const Durum& d = GetParam();
    EXPECT_EQ(SatirHazirla(FormatDuzenle(d.sablon), d.h).toStdString(), d.beklenen.toStdString());
}

QString tekrar(QChar c, int n) { return QString(n, c); }

// Worked cases: # of width 1 gives the last digit of 4711; one Y gives the last digit of 2010, YY
// two digits, three or four Y all four; A, G, S, D always give two digits; NN gives seconds; one X
// gives 1 and XXX 001.
INSTANTIATE_TEST_SUITE_P(
    Harvester, SablonTablosu,
    ::testing::Values(
        Durum{"ornek", "###### YYYYAAGG SSDD $", kayit(), "004711 20100523 0815 1"},
        Durum{"bos", "", kayit(), kVarsayilan},
        Durum{"sadeceBosluk", "       ", kayit(), kVarsayilan},
        Durum{"dortKarakter", "#YAG", kayit(), kVarsayilan},
        Durum{"dakikaYok", "######YYYYAAGGSS", kayit(), kVarsayilan},
        Durum{"sadeceMetin", "abcdefgh ijk", kayit(), kVarsayilan},
        Durum{"kucukHarfMetindir", "######yyyyaaggssdd", kayit(), kVarsayilan},
        Durum{"varsayilanUzunNo", "", kayit(1234567), "001,234567,1,2010/05/23,08:15:00"},
        Durum{"varsayilanIsaretsiz", "", kayit(4294967295u), "001,967295,1,2010/05/23,08:15:00"},
        Durum{"ikiHaneliYil", "#YYAAGGSSDD", kayit(), "11005230815"},
        Durum{"ucYDortHane", "#YYYAAGGSSDD", kayit(), "1201005230815"},
        Durum{"birY", "#YAGSD", kayit(), "1005230815"},
        Durum{"ayHepIkiHane", "#YYYYAAAAAGSD", kayit(), "1201005230815"},
        Durum{"saniyeVeCihaz", "XXX;######;YYYY-AA-GG SS:DD:NN;$", kayit(), "001;004711;2010-05-23 08:15:00;1"},
        Durum{"sifirAlanlari", "#YYAAGGSSDDTT%%%&@@", kayit(), "1100523081500000000"},
        Durum{"sonRunGenisligi", "##-YYYYAAGGSSDD-####", kayit(), "4711-201005230815-4711"},
        Durum{"yonUzun", "######YYYYAAGGSSDD$$", kayit(4711, "GIRIS"), "004711201005230815IS"},
        Durum{"yonKisa", "######YYYYAAGGSSDD$$$", kayit(4711, "1"), "004711201005230815001"},
        Durum{"metin15", "#YYYYAAGGSSDDabcdefghijklmnopqrst", kayit(), "1201005230815abcdefghijklmno"},
        Durum{"turkceMetin", "######|YYYYAAGG|SSDD|çığ", kayit(), "004711|20100523|0815|çığ"},
        Durum{"isaretsizNo", "##########YYYYAAGGSSDD", kayit(4294967295u), "4294967295201005230815"},
        Durum{"kirpilir", "   ######YYYYAAGGSSDD   ", kayit(), "004711201005230815"},
        Durum{"butunHarfler", "#YAGSDNX$T%&@", kayit(), "100523081500110000"},
        Durum{"besYuzKarakter", "#YYYYAAGGSSDD" + tekrar(u'X', 487), kayit(),
              "1201005230815" + tekrar(u'0', 484) + "001"},
        Durum{"besYuzDiyez", tekrar(u'#', 500), kayit(), kVarsayilan}),
    [](const ::testing::TestParamInfo<Durum>& i) { return std::string(i.param.ad); });

// Nine parts: ##, -, YYYY, AA, GG, SS, DD, - and ####; the first run of # takes width 4 from the
// last run, which is why sonRunGenisligi prints 4711 twice.
TEST(SatirSablonu, ParcalarVeGenislikler) {
    const SatirSablonu s = FormatDuzenle(QStringLiteral("##-YYYYAAGGSSDD-####"));
    ASSERT_FALSE(s.varsayilan);
    ASSERT_EQ(s.parcalar.size(), 9);
    EXPECT_EQ(s.parcalar[0], (SablonParcasi{u'#', 4, {}}));
    // A literal part has a null letter, width 0 and its text.
    EXPECT_EQ(s.parcalar[1], (SablonParcasi{QChar(), 0, QStringLiteral("-")}));
    EXPECT_EQ(s.parcalar[2], (SablonParcasi{u'Y', 4, {}}));
}

TEST(CihazSaati, Metinler) {
    KartCihazSaati::Okunan o;
    // haftaGunu 1 gives Pazar, the same day as 23 May 2010.
    o.yil = 2010, o.ay = 5, o.gun = 23, o.saat = 8, o.dakika = 5, o.haftaGunu = 1;
    EXPECT_EQ(KartCihazSaati::cihazMetni(o), QStringLiteral("23.05.2010  Pazar 08:05"));
    o.haftaGunu = 0;
    // With no day name the two spaces before it and one after it stay, three in all.
    EXPECT_EQ(KartCihazSaati::cihazMetni(o), QStringLiteral("23.05.2010   08:05"));
    o.haftaGunu = 8;
    // 8 is out of range and gives an empty name.
    EXPECT_EQ(KartCihazSaati::gunAdi(o.haftaGunu), QString());
    // The computer's text spells the weekday out from the date itself and adds seconds.
    EXPECT_EQ(KartCihazSaati::bilgisayarMetni(QDateTime(QDate(2010, 5, 24), QTime(8, 5, 9))),
              QStringLiteral("24.05.2010  Pazartesi 08:05:09"));
    EXPECT_EQ(KartCihazSaati::bilgisayarMetni(QDateTime(QDate(2026, 12, 12), QTime(23, 0, 1))),
              QStringLiteral("12.12.2026  Cumartesi 23:00:01"));
}

} // namespace
