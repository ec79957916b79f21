// The visitor screens: panel, visit record, card choice, card list, visitor movements.
#include "AccessUiOrtami.h"
#include "Clock.h"
#include "TKartForm.h"
#include "TKartSecimForm.h"
#include "TZiyaretAnaForm.h"
#include "TZiyaretForm.h"
#include "TZiyaretHareketForm.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Exercises the visitor screens over a test database with a fixed clock. TZiyaretAnaForm filters
// visits by state and date. TZiyaretForm saves a visit with its card and per-terminal rights and
// handles exit, reopening, discard and delete. TKartSecimForm offers cards, TKartForm numbers new
// cards, and TZiyaretHareketForm searches visits and lists the passes of the focused one. The
// fixture installs the clock, seeds two terminals and three cards, and removes the clock in
// TearDown; ziyaret() inserts a visit with its start, exit state and card return flag. Grids show
// rows right after construction, so each test inserts its rows before building a form.
class ZiyaretEkranTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        Clock::install(&saat);
        t.terminal(1, QStringLiteral("Turnike"));
        t.terminal(2, QStringLiteral("Otopark"));
        t.kart(1, QStringLiteral("1001"));
        t.kart(2, QStringLiteral("1002"));
        // Card 1004 gets extra arguments; the card list shows it as Kullanımda and the card choice
        // never offers it.
        t.kart(4, QStringLiteral("1004"), 1, 99);
    }
    // Removing the clock keeps the fixed time out of later tests.
    void TearDown() override { Clock::install(nullptr); }
    void ziyaret(int id, const QString& ad, const QString& basla, int cikis, int iade) {
        t.run(QStringLiteral("insert into ziyaretler (id, ZiyaretciAdi, Basla, CikisDurum, KartIade) values (?,?,?,?,?)"),
              {id, ad, basla, cikis, iade});
    }
    AccessTestDb t;
    // The date filters below are measured from this day.
    FixedClock saat{QDateTime(QDate(2026, 3, 4), QTime(10, 15))};   // a Wednesday
};

TEST_F(ZiyaretEkranTest, PanelFiltersByStateAndDate) {
    // Visits 2 and 3 start one minute apart, on either side of midnight six days before the clock
    // date.
    ziyaret(1, QStringLiteral("Bugün İçerde"), QStringLiteral("2026-03-04 09:00:00"), 0, 0);
    ziyaret(2, QStringLiteral("Perşembe Çıktı"), QStringLiteral("2026-02-26 00:00:00"), 1, 1);
    ziyaret(3, QStringLiteral("Çarşamba İade Yok"), QStringLiteral("2026-02-25 23:59:00"), 1, 0);
    ziyaret(4, QStringLiteral("Geçen Yıl"), QStringLiteral("2025-03-04 12:00:00"), 1, 0);
    TZiyaretAnaForm f(t.db(), PersonelErisimi::tumu());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ziyaretçi Kontrol"));
    EXPECT_EQ(sutun(f.grid(), QStringLiteral("Z.No")).join(QLatin1Char(',')), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Durumu")), QStringLiteral("Ziyaretçi İçerde"));
    EXPECT_EQ(hucre(f.grid(), 2, QStringLiteral("Kart İade")), QStringLiteral("İade Edilmemiş"));
    struct Durum {
        int durum, tarih;
        const char* beklenen;
    } durumlar[] = {{1, 4, "1"}, {2, 4, "2,3,4"}, {3, 4, "3,4"}, {0, 0, "1"}, {0, 1, "1,2"}, {3, 3, "3"},
                    {0, 2, "1,2,3"}, {0, 4, "1,2,3,4"}};
    // Both groups are clicked each round, so no case depends on the one before it. Worked: state 3
    // keeps exited visits with the card not returned (3 and 4, not visit 1 still inside). Date 0
    // keeps today only, and date 1 keeps visit 2 from 02-26 00:00 but drops visit 3 from 02-25
    // 23:59. Date 2 adds visit 3 but not the 2025 visit, and date 3 also drops the 2025 visit.
    for (const auto& d : durumlar) {
        f.durumSecimi()->button(d.durum)->click();
        f.tarihSecimi()->button(d.tarih)->click();
        EXPECT_EQ(sutun(f.grid(), QStringLiteral("Z.No")).join(QLatin1Char(',')), QString::fromLatin1(d.beklenen))
            << d.durum << "/" << d.tarih;
    }
}

TEST_F(ZiyaretEkranTest, NewVisitWithCardAndOneTerminalThenExit) {
    ZiyaretCalismaDurumu calisma;
    // For a new visit the exit button and card return box stay hidden until it is saved.
    TZiyaretForm f(t.db(), calisma, TZiyaretForm::YeniZiyaret, -5, PersonelErisimi::tumu());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ziyaretçi Kayıt"));
    EXPECT_FALSE(f.cikisButonu()->isVisibleTo(&f));
    EXPECT_FALSE(f.kartIadeKutusu()->isVisibleTo(&f));
    EXPECT_TRUE(f.kartSecButonu()->isEnabled());
    yaz(f.ziyaretciAdi(), QStringLiteral("Ayşe Yılmaz"));
    f.kartSecimiUygula(QStringLiteral("1001"));
    EXPECT_EQ(f.kartNo()->text(), QStringLiteral("1001"));
    // One row per terminal; columns 1, 2 and 3 hold the permission and the start and end times.
    auto* m = f.cihazGrid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("Turnike"));
    m->setData(m->index(0, 1), 1);
    m->setData(m->index(0, 2), QStringLiteral("09:00:00"));
    m->setData(m->index(0, 3), QStringLiteral("17:00:00"));
    EXPECT_TRUE(f.degisti());
    // Saving stores the visit, marks card 1001 as used by it, and writes one rights row per
    // terminal. Terminal 2 was left untouched, so it gets permission 0 with 00:00:00-23:59:00.
    tikla(f.navigator(), RecordNavigator::Post);
    ASSERT_GT(f.ziyaret().id, 0);
    const int id = f.ziyaret().id;
    // The shared ZiyaretCalismaDurumu receives the new visit number.
    EXPECT_EQ(calisma.ziyaretNo, id);
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(ZiyaretciAdi,'/',CikisDurum,'/',coalesce(Bitis,'-')) from ziyaretler"))
                  .toString(),
              QStringLiteral("Ayşe Yılmaz/0/-"));
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(Durum,'/',ZiyaretID) from kartlar where KartNo='1001'")).toString(),
              QStringLiteral("1/%1").arg(id));
    EXPECT_EQ(t.scalar(QStringLiteral("select group_concat(concat(CihazNo,' ',IzinDurum,' ',BaslaSaat,'-',BitisSaat) "
                                      "order by CihazNo separator '|') from ziyaretci_gecisyetkileri where ZiyaretID=?"),
                       {id})
                  .toString(),
              QStringLiteral("1 1 09:00:00-17:00:00|2 0 00:00:00-23:59:00"));
    EXPECT_TRUE(f.cikisButonu()->isVisibleTo(&f));

    // "Diğerleri" then save updates the terminal rows in place.
    f.digerleri();
    tikla(f.navigator(), RecordNavigator::Post);
    // Still two rows, now with the permissions swapped.
    EXPECT_EQ(t.ints(QStringLiteral("select IzinDurum from ziyaretci_gecisyetkileri order by CihazNo")),
              (QList<int>{0, 1}));

    // The exit takes its end time from the clock.
    saat.set(QDateTime(QDate(2026, 3, 4), QTime(16, 40, 12)));
    // Exit sets CikisDurum and KartIade to 1 and frees the card (Durum 0, ZiyaretID 0). It also
    // hides the exit button, shows the return box checked and disables the card choice.
    f.cikisButonu()->click();
    EXPECT_FALSE(f.cikisButonu()->isVisibleTo(&f));
    EXPECT_TRUE(f.kartIadeKutusu()->isVisibleTo(&f));
    EXPECT_TRUE(f.kartIadeKutusu()->isChecked());
    EXPECT_FALSE(f.kartSecButonu()->isEnabled());
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(CikisDurum,KartIade,' ',Bitis) from ziyaretler")).toString(),
              QStringLiteral("11 2026-03-04 16:40:12"));
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(Durum,'/',ZiyaretID) from kartlar where KartNo='1001'")).toString(),
              QStringLiteral("0/0"));

    // Clearing the end and saving reopens the visit and takes the free card again.
    f.bitisTarihi()->setDate(f.bitisTarihi()->minimumDate());
    tikla(f.navigator(), RecordNavigator::Post);
    // CikisDurum and KartIade are back to 0 and Bitis is null.
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(CikisDurum,KartIade,' ',coalesce(Bitis,'-')) from ziyaretler"))
                  .toString(),
              QStringLiteral("00 -"));
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(Durum,'/',ZiyaretID) from kartlar where KartNo='1001'")).toString(),
              QStringLiteral("1/%1").arg(id));
    EXPECT_TRUE(f.cikisButonu()->isVisibleTo(&f));
}

// "Çıkış Yap" saves what is typed in the record first and an end typed there stays. The company
// and department choosers only narrow the person choosers (which list name, surname, company and
// department): the visit's ZiyaretEdilenFirma and ZiyaretEdilenDepartman are left as they are.
TEST_F(ZiyaretEkranTest, ExitSavesPendingEditsAndTheCompanyChoosersOnlyNarrow) {
    t.run(QStringLiteral("insert into sirketler (id, Adi) values (3,'Acme'),(5,'Beta')"));
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (4,'Muhasebe')"));
    t.run(QStringLiteral("insert into personel (id, KartNo, Adi, Soyadi, Kurum, Departman) values "
                         "(11,'11','Ali','Er',3,4),(12,'12','Cem','Ak',5,0)"));
    ziyaret(7, QStringLiteral("Eski Ad"), QStringLiteral("2026-03-04 08:00:00"), 0, 0);
    ZiyaretCalismaDurumu calisma;
    {
        TZiyaretForm f(t.db(), calisma, TZiyaretForm::Duzenle, 7, PersonelErisimi::tumu());
        // Flattens each chooser row to its columns joined by '/', and rows by ',', to compare
        // contents as one string.
        const auto satirlar = [](QComboBox* k) {
            QStringList l;
            for (int r = 0; r < k->model()->rowCount(); ++r) {
                QStringList hucreler;
                for (int c = 0; c < k->model()->columnCount(); ++c) hucreler << k->model()->index(r, c).data().toString();
                l << hucreler.join(QLatin1Char('/'));
            }
            return l.join(QLatin1Char(','));
        };
        // The name chooser is sorted by name; the surname chooser is sorted by surname and lists
        // it first. Person 12 has department 0, so its last column is empty.
        EXPECT_EQ(satirlar(f.personelAdi()), QStringLiteral("Ali/Er/Acme/Muhasebe,Cem/Ak/Beta/"));
        EXPECT_EQ(satirlar(f.personelSoyadi()), QStringLiteral("Ak/Cem/Beta/,Er/Ali/Acme/Muhasebe"));
        // The text goes after the existing name, giving "Eski Ad Yeni".
        yaz(f.ziyaretciAdi(), QStringLiteral(" Yeni"));
        for (auto [kutu, id] : {std::pair{f.firmaSecimi(), 3}, std::pair{f.departmanSecimi(), 4}}) {
            const int i = kutu->findData(id);
            ASSERT_GE(i, 0);
            kutu->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
            // form's handler.
            emit kutu->activated(i);
        }
        // Company 3 and department 4 together leave only Ali.
        EXPECT_EQ(satirlar(f.personelAdi()), QStringLiteral("Ali/Er/Acme/Muhasebe"));
        const int ali = f.personelAdi()->findData(11);
        ASSERT_GE(ali, 0);
        f.personelAdi()->setCurrentIndex(ali);
        emit f.personelAdi()->activated(ali);
        // Choosing a person by name also sets the surname chooser.
        EXPECT_EQ(f.personelSoyadi()->currentText(), QStringLiteral("Er"));
        resimKaydet(&f, QStringLiteral("TZiyaretForm-kisi-secimi"));
        f.show();
        f.personelSoyadi()->showPopup();
        resimKaydet(f.personelSoyadi()->view()->window(), QStringLiteral("TZiyaretForm-soyadi-listesi"));
        f.personelSoyadi()->hidePopup();
        // This typed date is saved instead of the clock time 10:15, so Bitis becomes 2026-03-04
        // 00:00:00.
        f.bitisTarihi()->setDate(QDate(2026, 3, 4));
        f.cikisButonu()->click();
    }
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(ZiyaretciAdi,'/',CikisDurum,'/',Bitis,'/',ZiyaretEdilen,'/',"
                                      "ZiyaretEdilenFirma,'/',ZiyaretEdilenDepartman) from ziyaretler where id=7"))
                  .toString(),
              QStringLiteral("Eski Ad Yeni/1/2026-03-04 00:00:00/11/0/0"));
    // A value another program wrote stays untouched by a save.
    t.run(QStringLiteral("update ziyaretler set ZiyaretEdilenFirma=5 where id=7"));
    TZiyaretForm g(t.db(), calisma, TZiyaretForm::Duzenle, 7, PersonelErisimi::tumu());
    // The chooser does not follow the stored ZiyaretEdilenFirma 5; it starts at index 0.
    EXPECT_EQ(g.firmaSecimi()->currentIndex(), 0);
    yaz(g.ziyaretciAdi(), QStringLiteral("!"));
    tikla(g.navigator(), RecordNavigator::Post);
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(ZiyaretciAdi,'/',ZiyaretEdilenFirma) from ziyaretler where id=7"))
                  .toString(),
              QStringLiteral("Eski Ad Yeni!/5"));
}

TEST_F(ZiyaretEkranTest, ClosingWithoutSavingDropsTheChangesAndDeleteAsks) {
    ziyaret(7, QStringLiteral("Eski Ad"), QStringLiteral("2026-03-04 08:00:00"), 0, 0);
    ZiyaretCalismaDurumu calisma;
    {
        TZiyaretForm f(t.db(), calisma, TZiyaretForm::Duzenle, 7, PersonelErisimi::tumu());
        EXPECT_EQ(f.ziyaretciAdi()->text(), QStringLiteral("Eski Ad"));
        yaz(f.ziyaretciAdi(), QStringLiteral(" Yeni"));
        // reject closes without saving, so the typed suffix is lost.
        f.reject();
    }
    EXPECT_EQ(t.scalar(QStringLiteral("select ZiyaretciAdi from ziyaretler where id=7")).toString(),
              QStringLiteral("Eski Ad"));
    TZiyaretForm f(t.db(), calisma, TZiyaretForm::Duzenle, 7, PersonelErisimi::tumu());
    // Message boxes are recorded in kutular and answered with cevap; false declines the delete.
    UygulamaOrtami::kutular().clear();
    UygulamaOrtami::cevap() = false;
    tikla(f.navigator(), RecordNavigator::Delete);
    // Reset to true so the second Delete is confirmed.
    UygulamaOrtami::cevap() = true;
    ASSERT_EQ(UygulamaOrtami::kutular().size(), 1);
    EXPECT_EQ(UygulamaOrtami::kutular()[0].text, QStringLiteral("Bu ziyaret kaydını silmek istediğinizden emin misiniz? "));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from ziyaretler")), 1);
    tikla(f.navigator(), RecordNavigator::Delete);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from ziyaretler")), 0);
}

TEST_F(ZiyaretEkranTest, CardChoiceOffersFreeCardsAndTheVisitsOwn) {
    // Card 1002 now belongs to visit 5, so it is offered only when remembered.
    t.run(QStringLiteral("update kartlar set Durum=1, ZiyaretID=5 where KartNo='1002'"));
    struct Durum {
        const char* hatirlanan;
        const char* arama;
        const char* beklenen;
    } durumlar[] = {{"", "", "1001"}, {"1002", "", "1001,1002"}, {"1002", "1002", "1002"}, {"", "4", "-"},
                    {"", "1", "1001"}};
    // Worked: with nothing remembered only 1001 is free, and remembering 1002 adds it. Searching 4
    // finds nothing because 1004 is not free. Searching 1 leaves 1001, since 1002 is in use and
    // not remembered.
    for (const auto& d : durumlar) {
        TKartSecimForm f(t.db(), QString::fromLatin1(d.hatirlanan));
        QTest::keyClicks(f.arama(), QString::fromLatin1(d.arama));
        const QStringList kartlar = sutun(f.grid(), QStringLiteral("Kart No"));
        EXPECT_EQ(kartlar.isEmpty() ? QStringLiteral("-") : kartlar.join(QLatin1Char(',')),
                  QString::fromLatin1(d.beklenen))
            << d.hatirlanan << "/" << d.arama;
    }
    TKartSecimForm f(t.db(), QStringLiteral("1002"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kart Seçimi"));
    f.sec();
    // sec yields the remembered 1002 rather than the first listed 1001.
    EXPECT_EQ(f.secilenKart().value_or(QStringLiteral("yok")), QStringLiteral("1002"));
    TKartSecimForm g(t.db(), QString());
    // Closing without a choice leaves no card.
    g.kapat();
    EXPECT_FALSE(g.secilenKart().has_value());
}

TEST_F(ZiyaretEkranTest, CardListInsertTakesTheLowestFreeNumber) {
    TKartForm f(t.db());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kart Tanımları"));
    // Row 2 is card 1004, created in use by the fixture.
    EXPECT_EQ(hucre(f.grid(), 2, QStringLiteral("Durumu")), QStringLiteral("Kullanımda"));
    tikla(f.navigator(), RecordNavigator::Insert);
    f.model()->setData(f.model()->index(f.model()->rowCount() - 1, f.model()->fieldIndex(QStringLiteral("KartNo"))),
                       QStringLiteral("1003"));
    tikla(f.navigator(), RecordNavigator::Post);
    // Ids 1, 2 and 4 exist, so 1003 fills the gap with id 3; then 1 to 4 are taken and 1005 gets
    // 5.
    EXPECT_EQ(t.scalar(QStringLiteral("select id from kartlar where KartNo='1003'")).toInt(), 3);
    tikla(f.navigator(), RecordNavigator::Insert);
    f.model()->setData(f.model()->index(f.model()->rowCount() - 1, f.model()->fieldIndex(QStringLiteral("KartNo"))),
                       QStringLiteral("1005"));
    tikla(f.navigator(), RecordNavigator::Post);
    EXPECT_EQ(t.scalar(QStringLiteral("select id from kartlar where KartNo='1005'")).toInt(), 5);
}

TEST_F(ZiyaretEkranTest, MovementsSearchAndPassesOfTheFocusedVisit) {
    ziyaret(1, QStringLiteral("Ali Veli"), QStringLiteral("2026-03-04 09:00:00"), 0, 0);
    ziyaret(2, QStringLiteral("Zeynep Kaya"), QStringLiteral("2026-03-03 09:00:00"), 1, 1);
    ziyaret(3, QString(), QStringLiteral("2026-03-02 09:00:00"), 1, 1);
    t.run(QStringLiteral("update ziyaretler set PlakaNo='34 ABC 12' where id=2"));
    t.kapiGrubu(1, QStringLiteral("Ana Giriş"));
    // Two movements of visit 2 through door group 1. Device 1 has IzinDurum 1 and GirisCikis 1;
    // device 2 has IzinDurum 2 and GirisCikis 2.
    t.run(QStringLiteral("insert into ziyaretci_hareket (ZiyaretID, KartNo, Tarih, Saat, IzinDurum, CihazNo, KapiID, "
                         "Mesaj, GirisCikis) values (2,'1002','2026-03-03','09:01:00',1,1,1,1,1),"
                         "(2,'1002','2026-03-03','12:30:00',2,2,1,3,2)"));
    TZiyaretHareketForm f(t.db());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ziyaretçi Hareketleri"));
    EXPECT_EQ(f.ziyaretGrid()->model()->rowCount(), 3);
    // "abc" matches the plate "34 ABC 12" regardless of case, leaving only visit 2, which becomes
    // the focused visit.
    QTest::keyClicks(f.arama(), QStringLiteral("abc"));
    EXPECT_EQ(sutun(f.ziyaretGrid(), QStringLiteral("Ziyaretçi Adı Soyadı")), QStringList{QStringLiteral("Zeynep Kaya")});
    EXPECT_EQ(f.odaktakiZiyaret(), 2);
    // Device numbers 1 and 2 are shown by terminal name, in the order the passes happened.
    EXPECT_EQ(sutun(f.hareketGrid(), QStringLiteral("Cihaz")).join(QLatin1Char(',')), QStringLiteral("Turnike,Otopark"));
    EXPECT_EQ(sutun(f.hareketGrid(), QStringLiteral("İzin Durumu")).join(QLatin1Char(',')),
              QStringLiteral("İzin Verildi,İzin Verilmedi"));
    EXPECT_EQ(hucre(f.hareketGrid(), 1, QStringLiteral("Gir/Çık. Durum")), QStringLiteral("Çıkış"));
    EXPECT_EQ(hucre(f.hareketGrid(), 0, QStringLiteral("Kapı")), QStringLiteral("Ana Giriş"));
    // An erased search still filters: the visit without name, identity number and plate stays hidden.
    f.arama()->selectAll();
    QTest::keyClick(f.arama(), Qt::Key_Delete);
    EXPECT_EQ(sutun(f.ziyaretGrid(), QStringLiteral("Ziyaretçi Adı Soyadı")),
              (QStringList{QStringLiteral("Ali Veli"), QStringLiteral("Zeynep Kaya")}));
}

} // namespace
