/*
 * Google Test cases for the access core, run against an AccessTestDb test database. They cover
 * rights-row guarantees for terminals and break doors, group list queries, terminal ban commands,
 * card numbering, and saving, exiting and deleting visits. They also cover date ranges and grid
 * filters, code texts, the movement monitor's person look-up and log conditions, the
 * permitted-personnel condition and the break general settings. Database tests add rows through
 * the fixture helpers, call the function under test, then check the tables with count, ints and
 * scalar queries. The visit tests install a FixedClock in SetUp and remove it in TearDown, so
 * start and exit times are fixed.
 */
#include "AccessFiltreleri.h"
#include "AccessGruplari.h"
#include "AccessMetinleri.h"
#include "AccessTestVerisi.h"
#include "CihazIslemleri.h"
#include "Clock.h"
#include "HareketKisi.h"
#include "GirisDurumu.h"
#include "IzinliPersonel.h"
#include "Kartlar.h"
#include "MolaGenelAyar.h"
#include "TekSatirGarantisi.h"
#include "Ziyaret.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

// Stops the test at once when the test database did not open, and prints the fixture's error.
#define REQUIRE_DB(t) ASSERT_TRUE((t).ok()) << (t).error().toStdString()

namespace {

// Joins integers with commas so that lists can be compared as one string; for example {1,2,3}
// gives "1,2,3".
QString yaz(const QList<int>& l) {
    QStringList s;
    for (int v : l) s << QString::number(v);
    return s.join(QLatin1Char(','));
}

// ---------------------------------------------------------------- authorization listing

TEST(TerminalYetkileri, CreatesOneRowPerTerminalWithClosedDefaults) {
    AccessTestDb t;
    REQUIRE_DB(t);
    for (int no : {1, 2, 3}) t.terminal(no, QStringLiteral("Kapı %1").arg(no));
    QString e;
    // Grouping type 3 and group 7 on three terminals with no rows must give one row each.
    ASSERT_TRUE(TerminalYetkileriniHazirla(t.db(), 3, 7, &e)) << e.toStdString();
    EXPECT_EQ(yaz(t.ints(QStringLiteral("select CihazNo from access_kapi_yetkileri where GrupTipi=3 and GrupID=7 "
                                        "order by CihazNo"))),
              QStringLiteral("1,2,3"));
    // coalesce over the seven weekday columns is null only when all of them are null, so this
    // checks that the new rows have no day profile.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where TamYetkili=0 and "
                                     "ParmakYetki=1 and KartYetki=1 and SifreYetki=1 and NoAntiPassBack=0 and "
                                     "coalesce(Pazartesi,Sali,Carsamba,Persembe,Cuma,Cumartesi,Pazar) is null")),
              3);
    // A second listing creates nothing; a terminal added later gets its row at the next focus.
    ASSERT_TRUE(TerminalYetkileriniHazirla(t.db(), 3, 7));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri")), 3);
    t.terminal(9, QStringLiteral("Yeni"));
    ASSERT_TRUE(TerminalYetkileriniHazirla(t.db(), 3, 7));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where CihazNo=9")), 1);
}

// One case of the terminal listing for terminal 1 with grouping type 3 and group 5.
struct TekrarDurumu {
    const char* ad;
    int onceki;         // rows of terminal 1 for the group before the listing
    int sonraki;        // rows afterwards
};

class TerminalYetkiTekrarlari : public ::testing::TestWithParam<TekrarDurumu> {};

// Only the first inserted row of the group has TamYetkili 1. The group's row count must become
// sonraki, the lowest id must survive, and the two rows of other groups must stay.
TEST_P(TerminalYetkiTekrarlari, OnlyExactlyTwoAreReducedToTheOldest) {
    const TekrarDurumu d = GetParam();
    AccessTestDb t;
    REQUIRE_DB(t);
    t.terminal(1, QStringLiteral("A"));
    // Rows of other groups and types must stay whatever happens.
    t.run(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, GrupTipi, GrupID) values (1,3,8),(1,2,5)"));
    for (int i = 0; i < d.onceki; ++i)
        t.run(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, GrupTipi, GrupID, TamYetkili) "
                             "values (1,3,5,?)"),
              {i == 0 ? 1 : 0});
    // Read before the call. min(id) over no rows is null and reads as 0, so it is compared only
    // when rows existed.
    const int enEski = t.scalar(QStringLiteral("select min(id) from access_kapi_yetkileri where GrupID=5 and "
                                               "GrupTipi=3")).toInt();
    ASSERT_TRUE(TerminalYetkileriniHazirla(t.db(), 3, 5));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupTipi=3 and GrupID=5")),
              d.sonraki);
    if (d.onceki > 0) {
        EXPECT_EQ(t.scalar(QStringLiteral("select min(id) from access_kapi_yetkileri where GrupTipi=3 and GrupID=5"))
                      .toInt(),
                  enEski);
    }
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where not (GrupTipi=3 and GrupID=5)")),
              2);
}

// The cases go 0→1 (inserted), 1→1, 2→1 (reduced), and 3 and 4 left as they are; the lambda names
// each instance after ad.
INSTANTIATE_TEST_SUITE_P(Sayilar, TerminalYetkiTekrarlari,
                         ::testing::Values(TekrarDurumu{"yok", 0, 1}, TekrarDurumu{"bir", 1, 1},
                                           TekrarDurumu{"iki", 2, 1}, TekrarDurumu{"uc", 3, 3},
                                           TekrarDurumu{"dort", 4, 4}),
                         [](const auto& i) { return std::string(i.param.ad); });

// Group 0 is handled like any other group. Terminal 2 is added before terminal 1, yet the show
// query must list them as 1,2. The rows for type 3 must not pass the filter bound to {4, 0}.
TEST(TerminalYetkileri, EmptyGroupTableStillListsWithGroupZeroAndShowQueryFilters) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.terminal(2, QStringLiteral("B"));
    t.terminal(1, QStringLiteral("A"));
    ASSERT_TRUE(TerminalYetkileriniHazirla(t.db(), 4, 0));
    ASSERT_TRUE(TerminalYetkileriniHazirla(t.db(), 3, 0));
    QSqlQuery q = t.db().query();
    ASSERT_TRUE(t.db().exec(q, TerminalYetkileriSorgusu(), {4, 0}));
    QList<int> nolar;
    while (q.next()) nolar << q.value(QStringLiteral("CihazNo")).toInt();
    EXPECT_EQ(yaz(nolar), QStringLiteral("1,2"));
}

// ---------------------------------------------------------------- break door listing

struct MolaDurumu {
    const char* ad;
    int onceki;
    int sonraki;
};
class MolaKapiTekrarlari : public ::testing::TestWithParam<MolaDurumu> {};

// Door group 1 gets onceki rows for type 3 and group 5, with only the first at TamYetkili 1.
// Counts 1–10 must end as one row and 11 must stay 11.
TEST_P(MolaKapiTekrarlari, TwoToTenReducedElevenLeft) {
    const MolaDurumu d = GetParam();
    AccessTestDb t;
    REQUIRE_DB(t);
    t.kapiGrubu(1, QStringLiteral("Ana Kapı"));
    for (int i = 0; i < d.onceki; ++i)
        t.run(QStringLiteral("insert into mola_kapi_yetkileri (KapiID, TamYetkili, GrupID, GrupTipi) values (1,?,5,3)"),
              {i == 0 ? 1 : 0});
    ASSERT_TRUE(MolaKapiYetkileriniHazirla(t.db(), 3, 5));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_kapi_yetkileri where KapiID=1 and GrupID=5")),
              d.sonraki);
    // The surviving row must be the first inserted, the only one with TamYetkili 1; with 0 rows
    // the new row has TamYetkili 0, so that case is left out.
    if (d.onceki >= 1 && d.onceki <= 10) {
        EXPECT_EQ(t.scalar(QStringLiteral("select TamYetkili from mola_kapi_yetkileri where GrupID=5")).toInt(), 1)
            << "the oldest row is kept";
    }
}

INSTANTIATE_TEST_SUITE_P(Sayilar, MolaKapiTekrarlari,
                         ::testing::Values(MolaDurumu{"yok", 0, 1}, MolaDurumu{"bir", 1, 1}, MolaDurumu{"iki", 2, 1},
                                           MolaDurumu{"uc", 3, 1}, MolaDurumu{"on", 10, 1},
                                           MolaDurumu{"onbir", 11, 11}),
                         [](const auto& i) { return std::string(i.param.ad); });

// Two calls on four door groups must leave exactly four rows, all with TamYetkili 0, and the show
// query bound to {3, 2} must return all four.
TEST(MolaKapiYetkileri, FourDoorGroupsGiveFourClosedRightsOnce) {
    AccessTestDb t;
    REQUIRE_DB(t);
    for (int i = 1; i <= 4; ++i) t.kapiGrubu(i, QStringLiteral("K%1").arg(i));
    ASSERT_TRUE(MolaKapiYetkileriniHazirla(t.db(), 3, 2));
    ASSERT_TRUE(MolaKapiYetkileriniHazirla(t.db(), 3, 2));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_kapi_yetkileri where GrupTipi=3 and GrupID=2 and "
                                     "TamYetkili=0")),
              4);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_kapi_yetkileri")), 4);
    QSqlQuery q = t.db().query();
    ASSERT_TRUE(t.db().exec(q, MolaKapiYetkileriSorgusu(), {3, 2}));
    int n = 0;
    while (q.next()) ++n;
    EXPECT_EQ(n, 4);
}

// ---------------------------------------------------------------- group lists

TEST(GrupListeleri, EveryGroupingRunsAndListsIdAndName) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // The expected first names tie types 1 to puantajgruplari and types 3 and 9 to departmanlar.
    // Cases with a null ilkAd only need to run and expose an Adi column.
    t.run(QStringLiteral("insert into puantajgruplari (id, GrupAdi) values (2,'Beta'),(1,'Alfa')"));
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (2,'Üretim'),(1,'Muhasebe')"));
    struct Durum {
        int tip;
        bool mola;
        const char* ilkAd;
    } durumlar[] = {{1, false, "Alfa"}, {1, true, "Alfa"},  {3, false, "Muhasebe"}, {3, true, "Muhasebe"},
                    {9, false, "Muhasebe"}, {9, true, "Muhasebe"}, {2, false, nullptr}, {4, true, nullptr},
                    {5, false, nullptr}, {6, true, nullptr}, {7, false, nullptr}};
    for (const auto& d : durumlar) {
        const QString sql = d.mola ? MolaGrupListesiSorgusu(d.tip) : YetkiGrupListesiSorgusu(d.tip);
        QSqlQuery q = t.db().query();
        QString e;
        ASSERT_TRUE(t.db().exec(q, sql, {}, &e)) << d.tip << ": " << e.toStdString();
        EXPECT_GE(q.record().indexOf(QStringLiteral("Adi")), 0);
        if (d.ilkAd) {
            ASSERT_TRUE(q.next()) << d.tip;
            EXPECT_EQ(q.value(QStringLiteral("Adi")).toString(), QString::fromUtf8(d.ilkAd)) << d.tip;
        }
    }
    // The type 1 list is shown read-only; the type 3 list may be edited.
    EXPECT_FALSE(GrupListesiDuzenlenebilir(1));
    EXPECT_TRUE(GrupListesiDuzenlenebilir(3));
}

// ---------------------------------------------------------------- ban commands

TEST(CihazYasak, MenuOnlyForRelayTypesThreeAndFour) {
    // Only the relay types 3 and 4 give the ban menu; 0 and 5 do not.
    const std::pair<int, bool> durumlar[] = {{1, false}, {2, false}, {3, true}, {4, true}, {5, false}, {0, false}};
    for (auto [tip, var] : durumlar) EXPECT_EQ(YasakMenusuVar(tip), var) << tip;
}

// Banning by the row id of terminal 2 sets only that row's Yasakla. Banning all sets it on every
// row, including terminal 2, which was added with the extra arguments 1 and 0.
TEST(CihazYasak, OneRowByIdOrEveryRowIncludingInactive) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.terminal(1, QStringLiteral("A"));
    t.terminal(2, QStringLiteral("B"), 1, 0);
    t.terminal(3, QStringLiteral("C"));
    // The access_cihazlar row id is not the CihazNo, so it is read from the table instead of
    // assumed.
    const int id2 = t.scalar(QStringLiteral("select id from access_cihazlar where CihazNo=2")).toInt();
    ASSERT_TRUE(CihaziYasakla(t.db(), id2));
    EXPECT_EQ(yaz(t.ints(QStringLiteral("select Yasakla from access_cihazlar order by CihazNo"))),
              QStringLiteral("0,1,0"));
    ASSERT_TRUE(TumCihazlariYasakla(t.db()));
    EXPECT_EQ(yaz(t.ints(QStringLiteral("select Yasakla from access_cihazlar order by CihazNo"))),
              QStringLiteral("1,1,1"));
}

// ---------------------------------------------------------------- card numbering

TEST(KartNumarasi, LowestFreePositiveId) {
    // A gap gives the smallest missing positive id ({1,2,4}→3, {2,3}→1). With no gap the result is
    // the largest plus one, and an empty list gives 1. A duplicate does not fill a gap: {1,1,2}
    // gives 3.
    const std::pair<QList<int>, int> durumlar[] = {
        {{1, 2, 4}, 3}, {{2, 3}, 1}, {{1, 2, 3}, 4}, {{}, 1}, {{1, 5, 6}, 2}, {{1, 1, 2}, 3}};
    for (const auto& [idler, beklenen] : durumlar) EXPECT_EQ(EnKucukBosKartId(idler), beklenen) << yaz(idler).toStdString();
}

TEST(KartNumarasi, ReadsTheCardPool) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // The cards go in with ids 4, 1, 2 out of order, so 3 must come from the stored ids rather
    // than from insertion order.
    t.kart(4, QStringLiteral("1004"));
    t.kart(1, QStringLiteral("1001"));
    t.kart(2, QStringLiteral("1002"));
    EXPECT_EQ(YeniKartId(t.db()), 3);
}

// ---------------------------------------------------------------- visits

class ZiyaretTest : public ::testing::Test {
protected:
    // Each visit test starts with two terminals, two free cards (1001 and 1002) and the fixed
    // clock, so YeniZiyaret gets a known start.
    void SetUp() override {
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        Clock::install(&saat);
        t.terminal(1, QStringLiteral("Giriş Turnike"));
        t.terminal(2, QStringLiteral("Arka Kapı"));
        t.kart(1, QStringLiteral("1001"));
        t.kart(2, QStringLiteral("1002"));
    }
    // Removes the fixed clock so other tests use the normal one.
    void TearDown() override { Clock::install(nullptr); }

    // A new visit with the card and the first terminal allowed 09:00-17:00, saved once.
    int yeniZiyaretKaydet(const QString& kart, ZiyaretCalismaDurumu& durum) {
        Ziyaret z = ZiyaretIslem::YeniZiyaret();
        z.ziyaretciAdi = QStringLiteral("Ayşe Yılmaz");
        z.kartNo = kart;
        QList<ZiyaretCihazi> cihazlar;
        EXPECT_TRUE(ZiyaretIslem::YeniCihazListesi(t.db(), cihazlar));
        // YeniCihazListesi gives one row per terminal, two here; terminal 1 is then allowed
        // 09:00–17:00.
        EXPECT_EQ(cihazlar.size(), 2);
        cihazlar[0].izin = 1;
        cihazlar[0].basla = QTime(9, 0);
        cihazlar[0].bitis = QTime(17, 0);
        QString e;
        EXPECT_TRUE(ZiyaretIslem::Kaydet(t.db(), durum, z, cihazlar, &e)) << e.toStdString();
        return z.id;
    }
    // Returns a card's Durum and ZiyaretID as "Durum/ZiyaretID", such as "1/5" for a card lent to
    // visit 5, or an empty string when the card is missing.
    QString kartDurumu(const QString& kart) {
        QSqlQuery q = t.db().query();
        t.db().exec(q, QStringLiteral("select Durum, ZiyaretID from kartlar where KartNo=?"), {kart});
        return q.next() ? QStringLiteral("%1/%2").arg(q.value(0).toInt()).arg(q.value(1).toInt()) : QString();
    }

    AccessTestDb t;
    // 10:15:42, which YeniZiyaret truncates to 10:15.
    FixedClock saat{QDateTime(QDate(2026, 3, 4), QTime(10, 15, 42))};
};

// After the first save, durum holds the new id and card, the visit is open with no end, and card
// 1001 is lent to it. Terminal 1 keeps the edited window and terminal 2 keeps the defaults.
TEST_F(ZiyaretTest, NewVisitIsSavedOpenWithCardAndTerminalRows) {
    ZiyaretCalismaDurumu durum;
    const int id = yeniZiyaretKaydet(QStringLiteral("1001"), durum);
    ASSERT_GT(id, 0);
    EXPECT_EQ(durum.ziyaretNo, id);
    EXPECT_EQ(durum.hatirlananKart, QStringLiteral("1001"));
    Ziyaret z;
    ASSERT_TRUE(ZiyaretIslem::Oku(t.db(), id, z));
    EXPECT_EQ(z.cikisDurum, 0);
    EXPECT_FALSE(z.bitis.isValid());
    EXPECT_EQ(z.basla, QDateTime(QDate(2026, 3, 4), QTime(10, 15)));
    EXPECT_EQ(z.ziyaretciAdi, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QStringLiteral("1/%1").arg(id));
    QSqlQuery q = t.db().query();
    ASSERT_TRUE(t.db().exec(q, QStringLiteral("select CihazNo, IzinDurum, BaslaSaat, BitisSaat from "
                                              "ziyaretci_gecisyetkileri where ZiyaretID=? order by CihazNo"),
                            {id}));
    QStringList satirlar;
    while (q.next())
        satirlar << QStringLiteral("%1 %2 %3-%4")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toString(), q.value(3).toString());
    EXPECT_EQ(satirlar.join(QLatin1Char('|')), QStringLiteral("1 1 09:00:00-17:00:00|2 0 00:00:00-23:59:00"));
}

// Because durum.ziyaretNo is set, the second save updates the two rows in place, inverted to 0,1,
// without adding rows. Card 1001 is freed because it is still lent to this visit, and 1002 is
// taken.
TEST_F(ZiyaretTest, SecondSaveUpdatesTerminalRowsAndMovesTheCard) {
    ZiyaretCalismaDurumu durum;
    const int id = yeniZiyaretKaydet(QStringLiteral("1001"), durum);
    Ziyaret z;
    ASSERT_TRUE(ZiyaretIslem::Oku(t.db(), id, z));
    QList<ZiyaretCihazi> cihazlar;
    ASSERT_TRUE(ZiyaretIslem::CihazListesi(t.db(), id, cihazlar));
    ZiyaretIslem::IzinleriTersle(cihazlar);
    z.kartNo = QStringLiteral("1002");
    ASSERT_TRUE(ZiyaretIslem::Kaydet(t.db(), durum, z, cihazlar));
    EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QStringLiteral("0/0"));
    EXPECT_EQ(kartDurumu(QStringLiteral("1002")), QStringLiteral("1/%1").arg(id));
    EXPECT_EQ(yaz(t.ints(QStringLiteral("select IzinDurum from ziyaretci_gecisyetkileri where ZiyaretID=? order by "
                                        "CihazNo"),
                         {id})),
              QStringLiteral("0,1"));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from ziyaretci_gecisyetkileri")), 2);
}

TEST_F(ZiyaretTest, ExitReleasesOnlyItsOwnCardAndKeepsATypedEnd) {
    ZiyaretCalismaDurumu d1, d2;
    const int birinci = yeniZiyaretKaydet(QStringLiteral("1001"), d1);
    const int ikinci = yeniZiyaretKaydet(QStringLiteral("1002"), d2);
    // The first visit's card went to another visit meanwhile; the second got an end typed in.
    t.run(QStringLiteral("update kartlar set ZiyaretID=999 where KartNo='1001'"));
    t.run(QStringLiteral("update ziyaretler set Bitis='2026-03-04 12:00:00' where id=?"), {ikinci});
    // 16:30:05 becomes the end of the first visit only, since its stored end is empty.
    saat.set(QDateTime(QDate(2026, 3, 4), QTime(16, 30, 5)));
    Ziyaret z1, z2;
    ASSERT_TRUE(ZiyaretIslem::CikisYap(t.db(), birinci, &z1));
    ASSERT_TRUE(ZiyaretIslem::CikisYap(t.db(), ikinci, &z2));
    EXPECT_EQ(z1.cikisDurum, 1);
    EXPECT_EQ(z1.kartIade, 1);
    EXPECT_EQ(z1.bitis, QDateTime(QDate(2026, 3, 4), QTime(16, 30, 5)));
    EXPECT_EQ(z2.bitis, QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    // Card 1001 stays with visit 999, because the release requires its ZiyaretID to equal the
    // exiting visit.
    EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QStringLiteral("1/999"));
    EXPECT_EQ(kartDurumu(QStringLiteral("1002")), QStringLiteral("0/0"));
}

// With the end cleared and the card free, the visit reopens and takes the card back. With the end
// cleared but the card lent to 77, it reopens and the card stays with 77. With the end kept, the
// visit stays closed and the card stays free.
TEST_F(ZiyaretTest, ClearingTheEndOfAClosedVisitReopensItAndTakesAFreeCard) {
    struct Durum {
        const char* ad;
        bool kartBaskasinda;   // the card was lent to another visit after the exit
        bool bitisSilindi;
        int beklenenCikis;
        const char* beklenenKart;   // "%1" = this visit
    } durumlar[] = {{"serbest kart", false, true, 0, "1/%1"},
                    {"kart baskasinda", true, true, 0, "1/77"},
                    {"bitis dolu", false, false, 1, "0/0"}};
    for (const auto& d : durumlar) {
        // Frees every card so that each case, which also makes its own new visit, starts from the
        // same pool.
        t.run(QStringLiteral("update kartlar set Durum=0, ZiyaretID=0"));
        ZiyaretCalismaDurumu durum;
        const int id = yeniZiyaretKaydet(QStringLiteral("1001"), durum);
        ASSERT_TRUE(ZiyaretIslem::CikisYap(t.db(), id));
        if (d.kartBaskasinda) t.run(QStringLiteral("update kartlar set Durum=1, ZiyaretID=77 where KartNo='1001'"));
        // The state the record has when it opens the closed visit: its number and card. Kaydet
        // therefore sees no card change, and only the reopen step touches kartlar.
        ZiyaretCalismaDurumu acilis{id, QStringLiteral("1001")};
        Ziyaret z;
        ASSERT_TRUE(ZiyaretIslem::Oku(t.db(), id, z));
        QList<ZiyaretCihazi> cihazlar;
        ASSERT_TRUE(ZiyaretIslem::CihazListesi(t.db(), id, cihazlar));
        if (d.bitisSilindi) z.bitis = QDateTime();
        ASSERT_TRUE(ZiyaretIslem::Kaydet(t.db(), acilis, z, cihazlar)) << d.ad;
        Ziyaret sonra;
        ASSERT_TRUE(ZiyaretIslem::Oku(t.db(), id, sonra));
        EXPECT_EQ(sonra.cikisDurum, d.beklenenCikis) << d.ad;
        EXPECT_EQ(sonra.kartIade, d.beklenenCikis) << d.ad;
        EXPECT_EQ(sonra.bitis.isValid(), !d.bitisSilindi) << d.ad;
        EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QString::fromLatin1(d.beklenenKart).arg(id)) << d.ad;
    }
}

// Card 1001 was lent to visit 55 after the save. Changing this visit to 1002 must take 1002 and
// leave 1001 with 55.
TEST_F(ZiyaretTest, ChangingTheCardNeverReleasesACardHeldByAnotherVisit) {
    ZiyaretCalismaDurumu durum;
    const int id = yeniZiyaretKaydet(QStringLiteral("1001"), durum);
    t.run(QStringLiteral("update kartlar set ZiyaretID=55 where KartNo='1001'"));
    Ziyaret z;
    ASSERT_TRUE(ZiyaretIslem::Oku(t.db(), id, z));
    QList<ZiyaretCihazi> cihazlar;
    ASSERT_TRUE(ZiyaretIslem::CihazListesi(t.db(), id, cihazlar));
    z.kartNo = QStringLiteral("1002");
    ASSERT_TRUE(ZiyaretIslem::Kaydet(t.db(), durum, z, cihazlar));
    EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QStringLiteral("1/55"));
    EXPECT_EQ(kartDurumu(QStringLiteral("1002")), QStringLiteral("1/%1").arg(id));
}

// Deleting removes the visit row, frees card 1001 and keeps both terminal permission rows of the
// deleted visit.
TEST_F(ZiyaretTest, DeletingAVisitReturnsItsCardAndKeepsTerminalRows) {
    ZiyaretCalismaDurumu durum;
    const int id = yeniZiyaretKaydet(QStringLiteral("1001"), durum);
    ASSERT_TRUE(ZiyaretIslem::Sil(t.db(), id));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from ziyaretler")), 0);
    EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QStringLiteral("0/0"));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from ziyaretci_gecisyetkileri where ZiyaretID=?"), {id}), 2);
}

// Inverting 1,0,1 gives 0,1,0; then every row is set on and then off.
TEST(ZiyaretCihazlari, AllNoneAndInvert) {
    QList<ZiyaretCihazi> l(3);
    l[0].izin = 1;
    l[2].izin = 1;
    ZiyaretIslem::IzinleriTersle(l);
    EXPECT_EQ(QString("%1%2%3").arg(l[0].izin).arg(l[1].izin).arg(l[2].izin), QStringLiteral("010"));
    ZiyaretIslem::HepsineIzin(l, 1);
    EXPECT_EQ(QString("%1%2%3").arg(l[0].izin).arg(l[1].izin).arg(l[2].izin), QStringLiteral("111"));
    ZiyaretIslem::HepsineIzin(l, 0);
    EXPECT_EQ(QString("%1%2%3").arg(l[0].izin).arg(l[1].izin).arg(l[2].izin), QStringLiteral("000"));
}

// ---------------------------------------------------------------- date ranges and filters

TEST(ZiyaretTarihAraligi, RangesEndTodayAndStartTheDayAfterTheSameDayBack) {
    struct Durum {
        const char* ad;
        int secim;
        QDate bugun;
        QDate ilk;
    } durumlar[] = {
        {"bugun", 0, QDate(2026, 3, 4), QDate(2026, 3, 4)},
        {"hafta carsamba", 1, QDate(2026, 3, 4), QDate(2026, 2, 26)},   // Wednesday -> Thursday before
        {"ay ortasi", 2, QDate(2026, 3, 15), QDate(2026, 2, 16)},
        {"ay 31 mart", 2, QDate(2026, 3, 31), QDate(2026, 3, 1)},       // 28 February + 1
        {"ay 31 mart artik", 2, QDate(2028, 3, 31), QDate(2028, 3, 1)}, // 29 February + 1
        {"ay ocak", 2, QDate(2026, 1, 10), QDate(2025, 12, 11)},
        {"yil", 3, QDate(2026, 3, 4), QDate(2025, 3, 5)},
        {"yil 29 subat", 3, QDate(2028, 2, 29), QDate(2027, 3, 1)},     // 28 February 2027 + 1
        {"yil 28 subat", 3, QDate(2029, 2, 28), QDate(2028, 2, 29)},
    };
    // Every range ends on bugun. secim 0–3 go back a day, week, month or year and start the day
    // after the same day of the earlier period. A day that the shorter month lacks falls back to
    // its last day: 31 March goes to 28 February, so the range starts 1 March.
    for (const auto& d : durumlar) {
        const TarihAraligi a = ZiyaretTarihAraligi(d.secim, d.bugun);
        EXPECT_EQ(a.ilk, d.ilk) << d.ad;
        EXPECT_EQ(a.son, d.bugun) << d.ad;
    }
    // Any secim outside 0–3, here 4, gives an invalid range.
    EXPECT_FALSE(ZiyaretTarihAraligi(4, QDate(2026, 3, 4)).gecerli());
}

// Renders a GridFiltresi as text for comparison: "-" when inactive. Conditions within a group are
// joined by " | " and groups by " & ". Each condition is field, operator and value, with islem
// indexing =, >=, <=, ~ in that order; for example "KartNo~%ab%".
QString filtreMetni(const GridFiltresi& f) {
    if (!f.etkin) return QStringLiteral("-");
    static const char* const op[] = {"=", ">=", "<=", "~"};
    QStringList gruplar;
    for (const auto& g : f.gruplar) {
        QStringList k;
        for (const auto& c : g) k << c.alan + QString::fromLatin1(op[c.islem]) + c.deger;
        gruplar << k.join(QStringLiteral(" | "));
    }
    return gruplar.join(QStringLiteral(" & "));
}

// A blank search adds no condition. Hiding adds "leaving date today or later, or empty". The
// search text is not trimmed, so " ab" keeps its space inside the pattern.
TEST(Filtreler, PersonnelList) {
    const QDate bugun(2026, 3, 4);
    struct Durum {
        QString arama;
        bool gizle;
        const char* beklenen;
    } durumlar[] = {
        {QString(), false, "-"},
        {QStringLiteral("   "), false, "-"},
        {QStringLiteral("   "), true, "CikisTarihi>=2026-03-04 | CikisTarihi="},
        {QStringLiteral("ab"), false, "KartNo~%ab% | Adi~%ab% | Soyadi~%ab%"},
        {QStringLiteral(" ab"), true,
         "CikisTarihi>=2026-03-04 | CikisTarihi= & KartNo~% ab% | Adi~% ab% | Soyadi~% ab%"},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(filtreMetni(PersonelFiltresi(d.arama, d.gizle, bugun)), QString::fromUtf8(d.beklenen))
            << d.arama.toStdString() << d.gizle;
}

// State 1 gives open visits (CikisDurum 0), 2 closed ones, and 3 closed visits whose card was not
// returned. A range adds BaslaGun bounds taken from the week range ending 4 March.
TEST(Filtreler, VisitorPanelStateAndDate) {
    const TarihAraligi hafta = ZiyaretTarihAraligi(1, QDate(2026, 3, 4));
    struct Durum {
        int durum;
        TarihAraligi aralik;
        const char* beklenen;
    } durumlar[] = {
        {0, {}, "-"},
        {1, {}, "CikisDurum~0"},
        {2, {}, "CikisDurum~1"},
        {3, {}, "KartIade~0 & CikisDurum~1"},
        {0, hafta, "BaslaGun>=2026-02-26 & BaslaGun<=2026-03-04"},
        {1, hafta, "CikisDurum~0 & BaslaGun>=2026-02-26 & BaslaGun<=2026-03-04"},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(filtreMetni(ZiyaretPaneliFiltresi(d.durum, d.aralik)), QString::fromUtf8(d.beklenen)) << d.durum;
}

// The card choice matches the typed prefix on KartNo or id, and the card must be either the
// visit's own 1001 or free; an empty movement search gives no filter.
TEST(Filtreler, CardChoiceAndMovementSearch) {
    EXPECT_EQ(filtreMetni(KartSecimFiltresi(QStringLiteral("10"), QStringLiteral("1001"))),
              QStringLiteral("KartNo~10% | id~10% & KartNo=1001 | Durum=0"));
    EXPECT_EQ(filtreMetni(ZiyaretHareketAramaFiltresi(QString())), QStringLiteral("-"));
    EXPECT_EQ(filtreMetni(ZiyaretHareketAramaFiltresi(QStringLiteral("34 AB"))),
              QStringLiteral("ZiyaretciAdi~%34 AB% | KimlikNo~%34 AB% | PlakaNo~%34 AB%"));
}

// ---------------------------------------------------------------- texts

TEST(Metinler, CodesAndWeekdays) {
    using namespace AccessMetin;
    // Code 6 has a text of its own; code 7 and a null value give an empty text, as does 0 for the
    // connection texts.
    EXPECT_EQ(Metni(SonucMesaji(), 6), QStringLiteral("Anti Pass Back "));
    EXPECT_EQ(Metni(SonucMesaji(), 7), QString());
    EXPECT_EQ(Metni(SonucMesaji(), QVariant()), QString());
    EXPECT_EQ(Metni(CihazBaglanti(), 0), QString());
    EXPECT_EQ(Metni(GirisCikis(), QVariant(QStringLiteral("2"))), QStringLiteral("Çıkış"));
    // The date comes out as dd.MM.yyyy followed by the Turkish weekday name; an invalid date gives
    // an empty text.
    EXPECT_EQ(TarihGunMetni(QDate(2026, 3, 8)), QStringLiteral("08.03.2026, Pazar"));
    EXPECT_EQ(TarihGunMetni(QDate(2026, 3, 9)), QStringLiteral("09.03.2026, Pazartesi"));
    EXPECT_EQ(TarihGunMetni(QDate()), QString());
}

// ---------------------------------------------------------------- movements monitor person

TEST(HareketKisisi, GroupNameFollowsTheGroupingAndUnknownCardKeepsThePerson) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (4,'Bilgi İşlem')"));
    t.run(QStringLiteral("insert into puantajgruplari (id, GrupAdi) values (2,'Vardiya A')"));
    t.run(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, Departman, HesapGrupKodu, GirisTarihi, Resim) "
                         "values ('000123','Mehmet','Öztürk',4,2,'2020-05-01',?)"),
          {QByteArray("\xff\xd8jpeg", 6)});
    // The group name follows the grouping: 3 gives the department, 1 the account group, and 2 and
    // 9 nothing. The label for 2 is "Kurumu :" while 9 shares "Grubu :" with 1.
    struct Durum {
        int tip;
        const char* grup;
        const char* etiket;
    } durumlar[] = {{3, "Bilgi İşlem", "Departmanı :"}, {1, "Vardiya A", "Grubu :"}, {2, "", "Kurumu :"},
                    {9, "", "Grubu :"}};
    for (const auto& d : durumlar) {
        HareketKisisi k;
        QString e;
        ASSERT_TRUE(HareketKisisiBul(t.db(), d.tip, QStringLiteral("000123"), k, &e)) << d.tip << e.toStdString();
        EXPECT_EQ(k.grupAdi, QString::fromUtf8(d.grup)) << d.tip;
        EXPECT_EQ(k.soyadi, QStringLiteral("Öztürk"));
        EXPECT_EQ(k.girisTarihi, QDate(2020, 5, 1));
        // The stored picture must come back whole, all six bytes.
        EXPECT_EQ(k.resim.size(), 6);
        EXPECT_EQ(HareketGrupEtiketi(d.tip), QString::fromUtf8(d.etiket));
    }
    HareketKisisi k;
    k.adi = QStringLiteral("önceki");
    QString e;
    // An unknown card returns false with no error text and leaves k as it was.
    EXPECT_FALSE(HareketKisisiBul(t.db(), 3, QStringLiteral("999"), k, &e));
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(k.adi, QStringLiteral("önceki"));
}

TEST(HareketKisisi, MonitorLinesFollowMovementRightsAndTheVisitorPermission) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into personel (KartNo, Departman) values ('200',2),('500',5)"));
    t.kart(1, QStringLiteral("9001"));
    for (const char* kart : {"200", "500", "9001", "?????"})
        t.run(QStringLiteral("insert into access_hareket_logs (KartNo, Tarih) values (?, '2026-03-04')"),
              {QString::fromLatin1(kart)});
    const QString gor = QStringLiteral("PersonelGor"), hareket = QStringLiteral("HareketGor");
    // Group 2 may see personnel and movements, group 5 personnel only, so card 500's log is hidden
    // under restricted access. Card 9001 belongs to the card pool and appears only with the
    // visitor permission. The log whose card matches neither table appears in every case.
    const PersonelErisimi kisitli = kisitliErisim({{2, {gor, hareket}}, {5, {gor}}});
    struct Durum {
        const char* ad;
        PersonelErisimi erisim;
        bool ziyaretci;
        const char* beklenen;
    } durumlar[] = {
        {"kisitli, ziyaretcisiz", kisitli, false, "200,?????"},
        {"kisitli, ziyaretcili", kisitli, true, "200,9001,?????"},
        {"tum gruplar, ziyaretcisiz", PersonelErisimi::tumu(), false, "200,500,?????"},
        {"tum gruplar, ziyaretcili", PersonelErisimi::tumu(), true, "200,500,9001,?????"},
    };
    for (const auto& d : durumlar) {
        const QString kosul = HareketLogKosulu(d.erisim, d.ziyaretci);
        QSqlQuery q = t.db().query();
        ASSERT_TRUE(t.db().exec(q, QStringLiteral("select KartNo from access_hareket_logs") +
                                       (kosul.isEmpty() ? QString() : QStringLiteral(" where ") + kosul) +
                                       QStringLiteral(" order by ID")))
            << d.ad;
        QStringList kartlar;
        while (q.next()) kartlar << q.value(0).toString();
        EXPECT_EQ(kartlar.join(QLatin1Char(',')), QString::fromLatin1(d.beklenen)) << d.ad;
    }
}

// ---------------------------------------------------------------- permitted personnel

TEST(IzinliPersonel, ConditionFollowsTheGroupsTheUserMaySee) {
    // Builds an access row with a personelgor level; the full-rights value defaults to 0.
    auto satir = [](int id, int personelGor, std::optional<int> tam = 0) {
        IslemYetkiSatiri s;
        s.id = id;
        s.tamYetkili = tam;
        s.seviye.insert(QStringLiteral("personelgor"), personelGor);
        return s;
    };
    struct Durum {
        const char* ad;
        int tumu;
        int gruplama;
        QList<IslemYetkiSatiri> satirlar;
        const char* beklenen;
    } durumlar[] = {
        {"tum gruplar", 1, 2, {}, "1=1"},
        {"departman 2 ve 5", 0, 2, {satir(2, 1), satir(5, 1), satir(7, 0)}, "Departman in (2,5)"},
        {"hic grup yok", 0, 2, {satir(7, 0)}, "1=0"},
        {"sirket", 0, 1, {satir(3, 1)}, "Kurum in (3)"},
        {"hesap grubu", 0, 7, {satir(4, 1)}, "HesapGrupKodu in (4)"},
        {"bilinmeyen gruplama", 0, 9, {satir(4, 1)}, "1=0"},
    };
    // Full rights give "1=1". Otherwise the field follows the grouping: 2 gives Departman, 1 Kurum
    // and 7 HesapGrupKodu. Rows with level 0 are left out, and no usable group or an unknown
    // grouping gives "1=0".
    for (const auto& d : durumlar) {
        GirisDurumu g;
        g.girisYapildi = true;
        g.gruplaraTamYetkili = d.tumu;
        g.gruplamaTipi = d.gruplama;
        for (const auto& s : d.satirlar) g.islemYetkiTablo.ekle(s);
        EXPECT_EQ(PersonelErisimi::girisDurumundan(g).personelKosulu(), QString::fromLatin1(d.beklenen)) << d.ad;
    }
}

// The server reads a quoted empty text as 0, so a condition built from "('')" listed every person
// without a group to a user who may see no group.
TEST(IzinliPersonel, PersonsWithoutAGroupStayHidden) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // Person 1 has department 0, so the test checks that a user with no visible group gets no rows
    // and one with departments 2 and 5 gets only persons 2 and 3.
    t.run(QStringLiteral("insert into personel (id, KartNo, Departman) values (1,'1',0),(2,'2',2),(3,'3',5),(4,'4',7)"));
    const QString gor = QStringLiteral("PersonelGor");
    struct Durum {
        const char* ad;
        PersonelErisimi erisim;
        QList<int> beklenen;
    } durumlar[] = {
        {"hic grup yok", kisitliErisim({{7, {}}}), {}},
        {"departman 2 ve 5", kisitliErisim({{2, {gor}}, {5, {gor}}, {7, {}}}), {2, 3}},
        {"tum gruplar", PersonelErisimi::tumu(), {1, 2, 3, 4}},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(t.ints(QStringLiteral("select id from personel where ") + d.erisim.personelKosulu() +
                         QStringLiteral(" order by id")),
                  d.beklenen)
            << d.ad;
}

// ---------------------------------------------------------------- break general settings

TEST(MolaGenelAyar, TypedValuesAreStoredAndNonNumbersKeepTheOldValue) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into genel_ayarlar (Alan, DegerInt) values ('MolaTakipEkSure',10),"
                         "('MolaTakipGrupTip',3)"));
    struct Durum {
        const char* metin;
        int secim;
        int ekSure;
        int grup;
    } durumlar[] = {{"25", 5, 25, 5}, {"abc", 0, 25, 5}, {" 7 ", 1, 7, 1}, {"", -1, 7, 1}};
    MolaGenelDegerler bellek;
    for (const auto& d : durumlar) {
        ASSERT_TRUE(MolaGenelAyarKaydet(t.db(), bellek, QString::fromLatin1(d.metin), d.secim));
        EXPECT_EQ(bellek.ekSure, d.ekSure) << d.metin;
        EXPECT_EQ(bellek.grupTipi, d.grup) << d.metin;
        // -1 is never expected, so a match shows the stored row was read rather than the value in
        // memory.
        EXPECT_EQ(MolaEkSureOku(t.db(), -1), d.ekSure);
        EXPECT_EQ(t.scalar(QStringLiteral("select DegerInt from genel_ayarlar where Alan='MolaTakipGrupTip'")).toInt(),
                  d.grup);
    }
    t.run(QStringLiteral("delete from genel_ayarlar"));
    // With no stored row, the value in memory, 12, is returned.
    EXPECT_EQ(MolaEkSureOku(t.db(), 12), 12);
}

} // namespace
