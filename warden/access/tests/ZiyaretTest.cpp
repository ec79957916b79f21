// The visit record's save, exit and delete, and its terminal rows.
#include "AccessTestVerisi.h"
#include "Clock.h"
#include "Ziyaret.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Joins the values with commas so a column read by t.ints can be checked as one string, e.g. {0,
// 1} gives "0,1" and an empty list gives an empty string.
QString yaz(const QList<int>& l) {
    QStringList s;
    for (int v : l) s << QString::number(v);
    return s.join(QLatin1Char(','));
}

// gtest builds a new fixture for each test, so every test starts with terminals 1 and 2, cards
// 1001 and 1002, and the clock pinned at 2026-03-04 10:15:42.
class ZiyaretTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT inside SetUp stops the test before any row is written when the test database
        // could not be opened, and prints its error text.
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        // Installs the fixed clock so the times ZiyaretIslem stores can be predicted. TearDown
        // puts nullptr back, because saat goes away with the fixture.
        Clock::install(&saat);
        t.terminal(1, QStringLiteral("Giriş Turnike"));
        t.terminal(2, QStringLiteral("Arka Kapı"));
        t.kart(1, QStringLiteral("1001"));
        t.kart(2, QStringLiteral("1002"));
    }
    void TearDown() override { Clock::install(nullptr); }

    // A new visit with the card and the first terminal allowed 09:00-17:00, saved once.
    int yeniZiyaretKaydet(const QString& kart, ZiyaretCalismaDurumu& durum) {
        Ziyaret z = ZiyaretIslem::YeniZiyaret();
        z.ziyaretciAdi = QStringLiteral("Ayşe Yılmaz");
        z.kartNo = kart;
        QList<ZiyaretCihazi> cihazlar;
        // One row per terminal, two here. Test 57 shows that an untouched row is saved with izin 0
        // and 00:00-23:59.
        EXPECT_TRUE(ZiyaretIslem::YeniCihazListesi(t.db(), cihazlar));
        EXPECT_EQ(cihazlar.size(), 2);
        cihazlar[0].izin = 1;
        cihazlar[0].basla = QTime(9, 0);
        cihazlar[0].bitis = QTime(17, 0);
        QString e;
        // EXPECT rather than ASSERT because the helper returns a value. Kaydet fills durum with
        // the saved id and the card, and the caller reads z.id afterwards.
        EXPECT_TRUE(ZiyaretIslem::Kaydet(t.db(), durum, z, cihazlar, &e)) << e.toStdString();
        return z.id;
    }
    // Returns "Durum/ZiyaretID" of the card, e.g. "1/5" for a card lent to visit 5 and "0/0" for a
    // free card, or an empty string when no such card row exists.
    QString kartDurumu(const QString& kart) {
        QSqlQuery q = t.db().query();
        t.db().exec(q, QStringLiteral("select Durum, ZiyaretID from kartlar where KartNo=?"), {kart});
        return q.next() ? QStringLiteral("%1/%2").arg(q.value(0).toInt()).arg(q.value(1).toInt()) : QString();
    }

    AccessTestDb t;
    FixedClock saat{QDateTime(QDate(2026, 3, 4), QTime(10, 15, 42))};
};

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
    // The clock reads 10:15:42 but the start is kept only to the minute, 10:15.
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
    // Terminal 1 keeps the 09:00-17:00 permit set in the helper. Terminal 2 was left alone and is
    // stored with izin 0 and the whole-day range.
    EXPECT_EQ(satirlar.join(QLatin1Char('|')), QStringLiteral("1 1 09:00:00-17:00:00|2 0 00:00:00-23:59:00"));
}

TEST_F(ZiyaretTest, SecondSaveUpdatesTerminalRowsAndMovesTheCard) {
    ZiyaretCalismaDurumu durum;
    const int id = yeniZiyaretKaydet(QStringLiteral("1001"), durum);
    Ziyaret z;
    ASSERT_TRUE(ZiyaretIslem::Oku(t.db(), id, z));
    QList<ZiyaretCihazi> cihazlar;
    ASSERT_TRUE(ZiyaretIslem::CihazListesi(t.db(), id, cihazlar));
    // Permits 1,0 become 0,1, which is the "0,1" the query below must return.
    ZiyaretIslem::IzinleriTersle(cihazlar);
    z.kartNo = QStringLiteral("1002");
    ASSERT_TRUE(ZiyaretIslem::Kaydet(t.db(), durum, z, cihazlar));
    // The old card still belonged to this visit, so changing the card frees it.
    EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QStringLiteral("0/0"));
    EXPECT_EQ(kartDurumu(QStringLiteral("1002")), QStringLiteral("1/%1").arg(id));
    EXPECT_EQ(yaz(t.ints(QStringLiteral("select IzinDurum from ziyaretci_gecisyetkileri where ZiyaretID=? order by "
                                        "CihazNo"),
                         {id})),
              QStringLiteral("0,1"));
    // Two rows in total show that the second save updated the terminal rows in place instead of
    // adding two more.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from ziyaretci_gecisyetkileri")), 2);
}

TEST_F(ZiyaretTest, ExitReleasesOnlyItsOwnCardAndKeepsATypedEnd) {
    ZiyaretCalismaDurumu d1, d2;
    const int birinci = yeniZiyaretKaydet(QStringLiteral("1001"), d1);
    const int ikinci = yeniZiyaretKaydet(QStringLiteral("1002"), d2);
    // The first visit's card went to another visit meanwhile; the second got an end typed in.
    t.run(QStringLiteral("update kartlar set ZiyaretID=999 where KartNo='1001'"));
    t.run(QStringLiteral("update ziyaretler set Bitis='2026-03-04 12:00:00' where id=?"), {ikinci});
    // The exit happens at 16:30:05, later than the saved start.
    saat.set(QDateTime(QDate(2026, 3, 4), QTime(16, 30, 5)));
    Ziyaret z1, z2;
    ASSERT_TRUE(ZiyaretIslem::CikisYap(t.db(), birinci, &z1));
    ASSERT_TRUE(ZiyaretIslem::CikisYap(t.db(), ikinci, &z2));
    EXPECT_EQ(z1.cikisDurum, 1);
    EXPECT_EQ(z1.kartIade, 1);
    // A visit without an end gets the clock time as its end, seconds included, unlike the start.
    EXPECT_EQ(z1.bitis, QDateTime(QDate(2026, 3, 4), QTime(16, 30, 5)));
    // An end that was already typed is kept and not replaced by the clock.
    EXPECT_EQ(z2.bitis, QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QStringLiteral("1/999"));
    EXPECT_EQ(kartDurumu(QStringLiteral("1002")), QStringLiteral("0/0"));
}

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
        // Each case starts from free cards, because the case before it may have left 1001 lent or
        // held.
        t.run(QStringLiteral("update kartlar set Durum=0, ZiyaretID=0"));
        ZiyaretCalismaDurumu durum;
        const int id = yeniZiyaretKaydet(QStringLiteral("1001"), durum);
        ASSERT_TRUE(ZiyaretIslem::CikisYap(t.db(), id));
        if (d.kartBaskasinda) t.run(QStringLiteral("update kartlar set Durum=1, ZiyaretID=77 where KartNo='1001'"));
        // Built by hand as the state the screen would hold for the already saved, closed visit.
        ZiyaretCalismaDurumu acilis{id, QStringLiteral("1001")};
        Ziyaret z;
        ASSERT_TRUE(ZiyaretIslem::Oku(t.db(), id, z));
        QList<ZiyaretCihazi> cihazlar;
        ASSERT_TRUE(ZiyaretIslem::CihazListesi(t.db(), id, cihazlar));
        if (d.bitisSilindi) z.bitis = QDateTime();
        // Clearing the end reopens the visit: with a free card it takes 1001 back ("1/id"), with
        // the card lent to 77 it reopens without it. When the end is left in place, the visit
        // stays closed and its card stays free.
        ASSERT_TRUE(ZiyaretIslem::Kaydet(t.db(), acilis, z, cihazlar)) << d.ad;
        Ziyaret sonra;
        ASSERT_TRUE(ZiyaretIslem::Oku(t.db(), id, sonra));
        EXPECT_EQ(sonra.cikisDurum, d.beklenenCikis) << d.ad;
        EXPECT_EQ(sonra.kartIade, d.beklenenCikis) << d.ad;
        EXPECT_EQ(sonra.bitis.isValid(), !d.bitisSilindi) << d.ad;
        // Only the first case's text has %1. For "1/77" and "0/0", arg leaves the text unchanged.
        EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QString::fromLatin1(d.beklenenKart).arg(id)) << d.ad;
    }
}

TEST_F(ZiyaretTest, ChangingTheCardNeverReleasesACardHeldByAnotherVisit) {
    ZiyaretCalismaDurumu durum;
    const int id = yeniZiyaretKaydet(QStringLiteral("1001"), durum);
    // The card stays taken (Durum 1) but now names visit 55.
    t.run(QStringLiteral("update kartlar set ZiyaretID=55 where KartNo='1001'"));
    Ziyaret z;
    ASSERT_TRUE(ZiyaretIslem::Oku(t.db(), id, z));
    QList<ZiyaretCihazi> cihazlar;
    ASSERT_TRUE(ZiyaretIslem::CihazListesi(t.db(), id, cihazlar));
    z.kartNo = QStringLiteral("1002");
    ASSERT_TRUE(ZiyaretIslem::Kaydet(t.db(), durum, z, cihazlar));
    // Moving this visit to 1002 must not free 1001, because that card now names visit 55 and not
    // this visit.
    EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QStringLiteral("1/55"));
    EXPECT_EQ(kartDurumu(QStringLiteral("1002")), QStringLiteral("1/%1").arg(id));
}

TEST_F(ZiyaretTest, DeletingAVisitReturnsItsCardAndKeepsTerminalRows) {
    ZiyaretCalismaDurumu durum;
    const int id = yeniZiyaretKaydet(QStringLiteral("1001"), durum);
    ASSERT_TRUE(ZiyaretIslem::Sil(t.db(), id));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from ziyaretler")), 0);
    EXPECT_EQ(kartDurumu(QStringLiteral("1001")), QStringLiteral("0/0"));
    // Both terminal rows of the deleted visit remain, keyed by its old id.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from ziyaretci_gecisyetkileri where ZiyaretID=?"), {id}), 2);
}

TEST(ZiyaretCihazlari, AllNoneAndInvert) {
    QList<ZiyaretCihazi> l(3);
    l[0].izin = 1;
    l[2].izin = 1;
    ZiyaretIslem::IzinleriTersle(l);
    // 1,0,1 inverted is 0,1,0. HepsineIzin then sets every entry to the given value.
    EXPECT_EQ(QString("%1%2%3").arg(l[0].izin).arg(l[1].izin).arg(l[2].izin), QStringLiteral("010"));
    ZiyaretIslem::HepsineIzin(l, 1);
    EXPECT_EQ(QString("%1%2%3").arg(l[0].izin).arg(l[1].izin).arg(l[2].izin), QStringLiteral("111"));
    ZiyaretIslem::HepsineIzin(l, 0);
    EXPECT_EQ(QString("%1%2%3").arg(l[0].izin).arg(l[1].izin).arg(l[2].izin), QStringLiteral("000"));
}

// The persons a visitor may be said to visit are the permitted personnel; the company and
// department choosers narrow them but never drop the person already chosen.
TEST(ZiyaretEdilenler, PermittedPersonsNarrowedByCompanyAndDepartment) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // Persons 1-4 in companies 3,3,4,0 and departments 2,5,2,0.
    t.run(QStringLiteral("insert into personel (id, KartNo, Kurum, Departman) values (1,'1',3,2),(2,'2',3,5),(3,'3',4,2),"
                         "(4,'4',0,0)"));
    QList<ZiyaretEdilenKisi> kisiler;
    // Access limited by entry 2 with the right PersonelGor yields persons 1 and 3, which are
    // exactly the two in department 2.
    ASSERT_TRUE(ZiyaretIslem::ZiyaretEdilebilirKisiler(t.db(), kisitliErisim({{2, {QStringLiteral("PersonelGor")}}}),
                                                       kisiler));
    // Sorted so that the order of the query does not matter to the comparison.
    auto idler = [](const QList<ZiyaretEdilenKisi>& l) {
        QList<int> r;
        for (const auto& k : l) r << k.id;
        std::sort(r.begin(), r.end());
        return r;
    };
    EXPECT_EQ(idler(kisiler), (QList<int>{1, 3}));
    ASSERT_TRUE(ZiyaretIslem::ZiyaretEdilebilirKisiler(t.db(), PersonelErisimi::tumu(), kisiler));
    struct Durum {
        int firma, departman, secili;
        QList<int> beklenen;
    } durumlar[] = {{0, 0, 0, {1, 2, 3, 4}}, {3, 0, 0, {1, 2}}, {3, 2, 0, {1}}, {3, 2, 3, {1, 3}}, {9, 0, 0, {}}};
    for (const auto& d : durumlar)
        EXPECT_EQ(idler(ZiyaretIslem::KisileriDaralt(kisiler, d.firma, d.departman, d.secili)), d.beklenen)
            << d.firma << "/" << d.departman << "/" << d.secili;
}

} // namespace
