// The break tracking screens.
#include "AccessUiOrtami.h"
#include "TMolaTakipAyarForm.h"
#include "TMolaTakipGenelAyarForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTableView>

namespace {

// Opening the form for department grouping must create the missing door rows for the focused
// group. It also has to write a door tick at once and post a weekly plan under that group.
TEST(TMolaTakipAyarFormTest, DoorRightsPerGroupAndWeeklyPlanOfTheFocusedGroup) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (5,'Ambar'),(2,'Üretim')"));
    // Four door groups, so the focused group needs four rows.
    for (int i = 1; i <= 4; ++i) t.kapiGrubu(i, QStringLiteral("Kapı %1").arg(i));
    {
        TMolaTakipAyarForm f(t.db(), 3);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Mola Takip Ayarları"));
        EXPECT_EQ(f.grupTipi()->text(), QStringLiteral("Departman Bazında"));
        EXPECT_EQ(f.odaktakiGrup(), 5);   // ordered by name: "Ambar" first
        // The rows are created with TamYetkili=0, one per door group, for the group type 3 and
        // group 5 pair.
        EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_kapi_yetkileri where GrupTipi=3 and GrupID=5 and "
                                         "TamYetkili=0")),
                  4);
        EXPECT_EQ(sutun(f.kapiGrid(), QStringLiteral("Kapı Adı")).join(QLatin1Char(',')),
                  QStringLiteral("Kapı 1,Kapı 2,Kapı 3,Kapı 4"));
        // Ticking " İzin Durumu" is written at once.
        f.kapiModel()->setData(f.kapiModel()->index(1, f.kapiModel()->fieldIndex(QStringLiteral("TamYetkili"))), 1);
        EXPECT_EQ(t.scalar(QStringLiteral("select TamYetkili from mola_kapi_yetkileri where KapiID=2")).toInt(), 1);
        // Inserting a plan switches the pages to index 1, where the date editor lives.
        tikla(f.planNavigator(), RecordNavigator::Insert);
        EXPECT_EQ(f.sayfalar()->currentIndex(), 1);
        // The date editor is bound to plan row 0, so setting it fills the pending row's Tarih.
        f.planTarihi()->setDate(QDate(2026, 4, 1));
        EXPECT_EQ(f.planModel()->value(0, QStringLiteral("Tarih")).toDate(), QDate(2026, 4, 1));
        // The posted plan takes the grouping type and the focused group id: 3/5 with the chosen
        // date.
        tikla(f.planNavigator(), RecordNavigator::Post);
        EXPECT_EQ(t.scalar(QStringLiteral("select concat(GrupTipi,'/',GrupID,'/',Tarih) from mola_planlari")).toString(),
                  QStringLiteral("3/5/2026-04-01"));
    }
    // Reopening must not add rows again: the count stays 4 and the saved plan is listed.
    TMolaTakipAyarForm g(t.db(), 3);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_kapi_yetkileri")), 4);
    EXPECT_EQ(g.planModel()->rowCount(), 1);
}

// Accounting groups are listed by name, so "Vardiya A" (id 2) comes before "Vardiya B" (id 1).
// Detail and break rows are posted under the only daily plan, id 3.
TEST(TMolaTakipAyarFormTest, AccountingGroupsByNameAndDailyPlanDetails) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into puantajgruplari (id, GrupAdi) values (1,'Vardiya B'),(2,'Vardiya A')"));
    t.run(QStringLiteral("insert into mola_gunluk_planlar (id, Adi) values (3,'Üretim Molası')"));
    TMolaTakipAyarForm f(t.db(), 1);
    EXPECT_EQ(f.grupTipi()->text(), QStringLiteral("Hesap Grubu Bazında"));
    EXPECT_EQ(sutun(f.grupGrid(), QStringLiteral("Adı")).join(QLatin1Char(',')), QStringLiteral("Vardiya A,Vardiya B"));
    // Insert then Post with nothing typed. Each of the two rows must still land under plan 3.
    tikla(f.hesapNavigator(), RecordNavigator::Insert);
    tikla(f.hesapNavigator(), RecordNavigator::Post);
    tikla(f.molaNavigator(), RecordNavigator::Insert);
    tikla(f.molaNavigator(), RecordNavigator::Post);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_gunluk_plan_ayrintilar where PlanID=3")), 1);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_gunluk_mola where PlanID=3")), 1);
}

TEST(TMolaTakipGenelAyarFormTest, SaveStoresNumbersAndKeepsTheOldTimeForText) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into genel_ayarlar (Alan, DegerInt) values ('MolaTakipEkSure',10),('MolaTakipGrupTip',3)"));
    // The memory copy starts equal to the table, so the form shows the stored values.
    MolaGenelDegerler bellek{10, 3};
    {
        TMolaTakipGenelAyarForm f(t.db(), bellek);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Genel Ayarlar"));
        EXPECT_EQ(f.ekSure()->text(), QStringLiteral("10"));
        // The combo text carries a trailing space, unlike the "Departman Bazında" label on the
        // other form.
        EXPECT_EQ(f.gruplama()->currentText(), QStringLiteral("Departman Bazında "));
        f.ekSure()->setText(QStringLiteral("15"));
        // The item is chosen by its data value 4, not by its position.
        f.gruplama()->setCurrentIndex(f.gruplama()->findData(4));
        // Saving accepts the dialog and updates the caller's struct, which is checked after the
        // form is gone.
        f.kaydetVeKapat();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(bellek.ekSure, 15);
    EXPECT_EQ(bellek.grupTipi, 4);
    TMolaTakipGenelAyarForm g(t.db(), bellek);
    // Non-numeric text leaves both stored values as they were: 15 and 4.
    g.ekSure()->setText(QStringLiteral("abc"));
    g.kaydetVeKapat();
    EXPECT_EQ(t.scalar(QStringLiteral("select DegerInt from genel_ayarlar where Alan='MolaTakipEkSure'")).toInt(), 15);
    EXPECT_EQ(t.scalar(QStringLiteral("select DegerInt from genel_ayarlar where Alan='MolaTakipGrupTip'")).toInt(), 4);
}

} // namespace
