// The group door authorization screen.
#include "AccessUiOrtami.h"
#include "TAC_YetkiAyarForm.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>

namespace {

// Focusing a department creates one door row per terminal for that group only. The combo and check
// editors of a row write to it on Post, and rows for a later group follow the terminals present
// when it is focused.
TEST(TAC_YetkiAyarFormTest, FocusingAGroupGuaranteesItsRowsAndEditorsWriteThem) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (1,'Muhasebe'),(2,'Üretim')"));
    for (int no : {1, 2, 3}) t.terminal(no, QStringLiteral("Kapı %1").arg(no));
    t.run(QStringLiteral("insert into access_gunler (id, adi) values (4,'Mesai')"));
    TAC_YetkiAyarForm f(t.db(), 3);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Grup Yetkilendirme Ayarları"));
    // Group 1 is focused on open and gets three rows; group 2 has none until it is focused.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupTipi=3 and GrupID=1")), 3);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupID=2")), 0);
    EXPECT_EQ(f.yetkiModel()->rowCount(), 3);
    // Row 1 is terminal "Kapı 2", the row edited below.
    EXPECT_EQ(hucre(f.yetkiGrid(), 1, QStringLiteral("Adı")), QStringLiteral("Kapı 2"));

    // Choose the profile for Monday and "Her zaman" on the second terminal, then post.
    ModelChain::setCurrentRow(f.yetkiGrid(), 1);
    // Column 0 is Monday, stored in Pazartesi. The profile is looked up by its name, not by its
    // position.
    QComboBox* pzt = f.gunSecimi(0);
    const int mesai = pzt->findText(QStringLiteral("Mesai"));
    ASSERT_GE(mesai, 0);
    pzt->setCurrentIndex(mesai);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the signal
    // is raised by hand.
    emit pzt->activated(mesai);
    f.herZaman()->click();
    tikla(f.yetkiNavigator(), RecordNavigator::Post);
    // "4/1" means profile id 4 on Monday and TamYetkili 1 after "Her zaman".
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(Pazartesi,'/',TamYetkili) from access_kapi_yetkileri where "
                                      "GrupID=1 and CihazNo=2"))
                  .toString(),
              QStringLiteral("4/1"));

    // The second group gets its rows when it is focused; a terminal added later joins too.
    t.terminal(9, QStringLiteral("Yeni"));
    ModelChain::setCurrentRow(f.grupGrid(), 1);
    EXPECT_EQ(f.odaktakiGrup(), 2);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupTipi=3 and GrupID=2")), 4);
    EXPECT_EQ(f.yetkiModel()->rowCount(), 4);
}

// A day window inserted and posted without edits takes the focused profile's id, with the window
// 00:00:00–23:59:00.
TEST(TAC_YetkiAyarFormTest, AWindowAddedTakesTheFocusedProfile) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into access_gunler (id, adi) values (4,'Mesai'),(6,'Hafta Sonu')"));
    TAC_YetkiAyarForm f(t.db(), 3);
    ASSERT_EQ(f.gunModel()->rowCount(), 2);
    // The profile row is found by its id, so the test does not depend on list order.
    const int satir = f.gunModel()->findRow(QStringLiteral("id"), 4);
    ModelChain::setCurrentRow(f.gunGrid(), satir);
    tikla(f.detayNavigator(), RecordNavigator::Insert);
    tikla(f.detayNavigator(), RecordNavigator::Post);
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(GunID,' ',Basla,' ',Bitis) from access_gun_detay")).toString(),
              QStringLiteral("4 00:00:00 23:59:00"));
}

TEST(TAC_YetkiAyarFormTest, AccountingGroupListIsReadOnly) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into puantajgruplari (id, GrupAdi) values (1,'Vardiya A')"));
    TAC_YetkiAyarForm f(t.db(), 1);
    EXPECT_EQ(hucre(f.grupGrid(), 0, QStringLiteral("Adı")), QStringLiteral("Vardiya A"));
    // Accounting groups cannot be edited in the grid.
    EXPECT_EQ(f.grupGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Focusing the accounting group still creates one door row per terminal.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupTipi=1 and GrupID=1")),
              t.count(QStringLiteral("select count(*) from access_cihazlar")));
}

} // namespace
