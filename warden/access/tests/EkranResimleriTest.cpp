// Pictures of every access screen with the demo site, for looking at.
#include "AccessUiOrtami.h"
#include "DataGrid.h"
#include "GridFilterProxy.h"
#include "TAC_KapiAyarForm.h"
#include "TAC_PersonelForm.h"
#include "TAC_YetkiAyarForm.h"
#include "TAccessCihazForm.h"
#include "THareketForm.h"
#include "TKartForm.h"
#include "TKartSecimForm.h"
#include "TMolaTakipAyarForm.h"
#include "TMolaTakipGenelAyarForm.h"
#include "TZiyaretAnaForm.h"
#include "TZiyaretForm.h"
#include "TZiyaretHareketForm.h"

#include <QTableView>

namespace {

// Opens each access screen on the demo data and saves a picture of it. The pictures are taken in
// several states: a chosen row, other pages, and a filtered and sorted list.
TEST(EkranResimleri, DemoSite) {
    AccessTestDb t(true, true);
    REQUIRE_DB(t);
    // Cleared so that the loop at the end reports only the boxes raised by these screens.
    UygulamaOrtami::kutular().clear();
    {
        TAccessCihazForm f(t.db(), 3, false);
        EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TAccessCihazForm")));
    }
    {
        TAC_KapiAyarForm f(t.db(), true);
        EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TAC_KapiAyarForm")));
    }
    {
        TAC_YetkiAyarForm f(t.db(), 3);
        // A permission row is chosen first, so that its details fill the picture.
        ModelChain::setCurrentRow(f.yetkiGrid(), 0);
        EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TAC_YetkiAyarForm")));
        // Page 1 is the days page, saved under its own name.
        f.sayfalar()->setCurrentIndex(1);
        EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TAC_YetkiAyarForm_Gunler")));
    }
    {
        TZiyaretAnaForm f(t.db(), PersonelErisimi::tumu());
        EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TZiyaretAnaForm")));
        ZiyaretCalismaDurumu calisma;
        // Opens the visit that has focus on the main visit screen for editing.
        TZiyaretForm z(t.db(), calisma, TZiyaretForm::Duzenle, f.odaktakiZiyaret(), PersonelErisimi::tumu());
        EXPECT_TRUE(resimKaydet(&z, QStringLiteral("TZiyaretForm")));
        TZiyaretForm y(t.db(), calisma, TZiyaretForm::YeniZiyaret, -5, PersonelErisimi::tumu());
        EXPECT_TRUE(resimKaydet(&y, QStringLiteral("TZiyaretForm_Yeni")));
    }
    {
        TKartSecimForm f(t.db(), QString());
        EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TKartSecimForm")));
        TKartForm k(t.db());
        EXPECT_TRUE(resimKaydet(&k, QStringLiteral("TKartForm")));
        TZiyaretHareketForm h(t.db());
        // Row 1 is chosen so that the movement picture shows a selected visit.
        h.ziyaretGrid()->setCurrentIndex(h.ziyaretGrid()->model()->index(1, 1));
        EXPECT_TRUE(resimKaydet(&h, QStringLiteral("TZiyaretHareketForm")));
    }
    // Lives until the end of the test, across the personnel, movement and break screens.
    AyarKlasoru ayar;
    {
        TAC_PersonelForm f(t.db(), PersonelErisimi::tumu(), true, 0);
        EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TAC_PersonelForm")));
        // Page 0 is already in the first picture, so the loop starts at page 1 and ends at page 3.
        for (int sayfa = 1; sayfa < 4; ++sayfa) {
            f.sayfalar()->setCurrentIndex(sayfa);
            EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TAC_PersonelForm_%1").arg(sayfa)));
        }
        // A free filter shown above the list, and the list sorted by a column title.
        UserFilter filtre;
        UserCondition kosul;
        // The condition keeps the rows whose Adi contains "e". It is then paired with a descending
        // sort on Soyadi.
        kosul.column = f.personelModel()->fieldIndex(QStringLiteral("Adi"));
        kosul.op = UserCondition::Contains;
        kosul.value = QStringLiteral("e");
        filtre.conditions << kosul;
        f.personelListesi()->proxy()->setUserFilter(filtre);
        f.personelGrid()->sortByColumn(f.personelModel()->fieldIndex(QStringLiteral("Soyadi")), Qt::DescendingOrder);
        f.sayfalar()->setCurrentIndex(0);
        // Setting a user filter must make the filter bar visible above the list before the picture
        // is taken.
        EXPECT_TRUE(f.personelListesi()->filterBar()->isVisibleTo(&f));
        EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TAC_PersonelForm_Filtre")));
    }
    {
        THareketForm f(t.db(), 3, PersonelErisimi::tumu(), true);
        // The list is reloaded before the person "000123" is shown.
        f.tazele();
        f.kisiyiGoster(QStringLiteral("000123"));
        EXPECT_TRUE(resimKaydet(&f, QStringLiteral("THareketForm")));
    }
    {
        TMolaTakipAyarForm f(t.db(), 3);
        EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TMolaTakipAyarForm")));
        // Pages 1 and 2. Page 0 is in the picture above.
        for (int sayfa = 1; sayfa < 3; ++sayfa) {
            f.sayfalar()->setCurrentIndex(sayfa);
            EXPECT_TRUE(resimKaydet(&f, QStringLiteral("TMolaTakipAyarForm_%1").arg(sayfa)));
        }
        MolaGenelDegerler bellek;
        // The general settings form works on the values held in bellek.
        TMolaTakipGenelAyarForm g(t.db(), bellek);
        EXPECT_TRUE(resimKaydet(&g, QStringLiteral("TMolaTakipGenelAyarForm")));
    }
    // Every screen opened on the demo site without an error box.
    for (const auto& k : UygulamaOrtami::kutular()) ADD_FAILURE() << k.caption.toStdString() << ": " << k.text.toStdString();
}

} // namespace
