// Main paths of the definition, users and level screens on a real database.
#include "AppTestSupport.h"
#include "DataGrid.h"
#include "GirisDurumu.h"
#include "LiveTableModel.h"
#include "RecordNavigator.h"
#include "TKullaniciForm.h"
#include "TTanimForm.h"
#include "YetkiDuzeyiForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using AppTest::BoxRecorder;

// Each test gets a fresh database with the shared tables and demo data, logged in as admin. The
// application object is made once per suite.
class ScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AppTest::ensureApp(); }
    void SetUp() override {
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        // The forms below are built on WardenOturum::db(), so the login must succeed before any
        // form exists.
        ASSERT_TRUE(AppTest::loginAs(tdb.params(), QStringLiteral("admin"), QStringLiteral("admin123")));
    }
    // Reads through the test database's own connection; a NULL result becomes 0 through toInt.
    int scalar(const QString& sql) { return tdb.db().scalar(sql).toInt(); }
    TestDatabase tdb{TestDatabase::SharedTablesAndDemo};
};

TEST_F(ScreensTest, DefinitionScreenWritesOnPostAndDeletes) {
    const int before = scalar(QStringLiteral("select count(*) from bolumler"));
    TTanimForm f(WardenOturum::db(), QStringLiteral("Bölüm Tanımları"), QStringLiteral("bolumler"));
    f.show();
    // The grid shows column id as "Kod" and Adi as "Adı".
    EXPECT_EQ(f.model()->headerData(f.model()->fieldIndex(QStringLiteral("id")), Qt::Horizontal).toString(),
              QStringLiteral("Kod"));
    EXPECT_EQ(f.model()->headerData(f.model()->fieldIndex(QStringLiteral("Adi")), Qt::Horizontal).toString(),
              QStringLiteral("Adı"));
    // Insert appends the new row at the end, so rowCount() - 1 addresses it.
    f.gezgin()->button(RecordNavigator::Insert)->click();
    const int row = f.model()->rowCount() - 1;
    f.model()->setData(f.model()->index(row, f.model()->fieldIndex(QStringLiteral("Adi"))),
                       QStringLiteral("Kalite Kontrol"));
    f.gezgin()->button(RecordNavigator::Post)->click();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bolumler")), before + 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bolumler where Adi='Kalite Kontrol'")), 1);
    AppTest::grab(&f, QStringLiteral("TTanimForm"));
    // Delete asks in a "UYARI" box; No keeps the row, Yes deletes it.
    const int last = f.model()->rowCount() - 1;
    // Delete acts on the current row, so the added row is made current first.
    f.veriIzgarasi()->setCurrentRow(last);
    {
        // Answers No to the one question. The block ends this recorder before the Yes recorder is
        // made.
        BoxRecorder no(false);
        f.gezgin()->button(RecordNavigator::Delete)->click();
        ASSERT_EQ(no.boxes.size(), 1);
        EXPECT_EQ(no.boxes[0].caption, QStringLiteral("UYARI"));
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bolumler")), before + 1);
    BoxRecorder yes(true);
    // The added row is made current again so the second Delete targets it.
    f.veriIzgarasi()->setCurrentRow(last);
    f.gezgin()->button(RecordNavigator::Delete)->click();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bolumler")), before);
}

TEST_F(ScreensTest, UsersScreenGroupGrid) {
    // Records every box, and the test ends by requiring that none appeared.
    BoxRecorder boxes;
    TKullaniciForm f(WardenOturum::db());
    // Focus ayse (ID 2), grouping by department, then show.
    f.kullaniciGrid()->selectRow(1);
    f.show();
    ASSERT_EQ(f.odaktakiKullanici(), 2);
    EXPECT_EQ(f.gruplamaSecimi()->currentIndex(), 1);
    const int departmanlar = scalar(QStringLiteral("select count(*) from departmanlar"));
    // One group row per department.
    ASSERT_EQ(f.grupModeli()->rowCount(), departmanlar);
    EXPECT_EQ(f.grupModeli()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Departman"));
    AppTest::grab(&f, QStringLiteral("TKullaniciForm"));

    // Giving department 2 a level inserts one assignment; changing it again updates that row.
    const int row = 1;
    const int grup = f.grupSatirlari()[row].grupId;
    const QString where =
        QStringLiteral("from kullanicigrupyetkileri where KullaniciID=2 and GrupTipi=2 and GrupID=%1")
            .arg(grup);
    const int had = scalar(QStringLiteral("select count(*) ") + where);
    // Two changes in a row: when no assignment existed, the first inserts and the second updates
    // that same row, so the count ends at 1. Otherwise the count stays as it was.
    f.grupYetkisiSec(row, 2);
    f.grupYetkisiSec(row, 1);
    const int now = scalar(QStringLiteral("select count(*) ") + where);
    EXPECT_EQ(now, had == 0 ? 1 : had);
    EXPECT_EQ(scalar(QStringLiteral("select YetkiID ") + where + QStringLiteral(" order by id desc limit 1")),
              1);

    // Choosing another grouping writes it to the user and refills by that grouping.
    f.gruplamaSecimi()->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    f.gruplamaSecimi()->activated(0);
    // Combo index 0 is stored as 1: the stored grouping is the index plus one.
    EXPECT_EQ(scalar(QStringLiteral("select YetkiGruplamaTipi from kullanicilar where ID=2")), 1);
    EXPECT_EQ(f.grupModeli()->rowCount(), scalar(QStringLiteral("select count(*) from sirketler")));
    EXPECT_EQ(f.grupModeli()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Şirket"));

    // Three identical assignments become the oldest one on Refresh.
    ASSERT_TRUE(tdb.db().run(
        QStringLiteral("insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) "
                       "values (2, 1, 1, 3), (2, 1, 1, 2), (2, 1, 1, 2)")));
    // Refresh reduces the three identical rows to one, keeping YetkiID 3 from the first row
    // inserted.
    f.grupGezgini()->button(RecordNavigator::Refresh)->click();
    EXPECT_EQ(scalar(QStringLiteral(
                  "select count(*) from kullanicigrupyetkileri where KullaniciID=2 and GrupTipi=1 "
                  "and GrupID=1")),
              1);
    EXPECT_EQ(scalar(QStringLiteral(
                  "select YetkiID from kullanicigrupyetkileri where KullaniciID=2 and GrupTipi=1 and "
                  "GrupID=1")),
              3);

    // "Tüm Personel İçin Tam Yetkili" disables the group area.
    f.tamYetkiliKutusu()->setChecked(true);
    // Full permission disables the grouping combo, the group grid and the group button, while the
    // program-level button stays enabled.
    EXPECT_FALSE(f.gruplamaSecimi()->isEnabled());
    EXPECT_FALSE(f.grupGrid()->isEnabled());
    EXPECT_FALSE(f.grupYetkiButonu()->isEnabled());
    EXPECT_TRUE(f.programYetkiButonu()->isEnabled());
    f.tamYetkiliKutusu()->setChecked(false);
    EXPECT_TRUE(f.grupGrid()->isEnabled());
    // The first box's text is printed only when a box appeared.
    EXPECT_TRUE(boxes.boxes.isEmpty()) << (boxes.boxes.isEmpty() ? "" : boxes.boxes[0].text.toStdString());
}

TEST_F(ScreensTest, UsersScreenShowsAStoredGroupingWithoutWritingIt) {
    BoxRecorder boxes;
    // 0 and 9 map to no combo choice, and NULL has none either. Each must leave the combo at -1
    // and the group grid empty.
    for (const char* stored : {"0", "NULL", "9"}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(tdb.db().run(QStringLiteral("update kullanicilar set YetkiGruplamaTipi=%1 where ID=2")
                                     .arg(QLatin1String(stored))));
        TKullaniciForm f(WardenOturum::db());
        f.kullaniciGrid()->selectRow(1);
        f.show();
        ASSERT_EQ(f.odaktakiKullanici(), 2);
        EXPECT_EQ(f.gruplamaSecimi()->currentIndex(), -1);
        EXPECT_EQ(f.grupModeli()->rowCount(), 0);
        // Moving away and back shows the user again, and the stored value must come back
        // unchanged.
        f.kullaniciGrid()->selectRow(0);
        f.kullaniciGrid()->selectRow(1);
        // coalesce turns NULL into the text 'NULL' so it can be compared like the other cases.
        EXPECT_EQ(tdb.db()
                      .scalar(QStringLiteral(
                          "select coalesce(YetkiGruplamaTipi, 'NULL') from kullanicilar where ID=2"))
                      .toString(),
                  QLatin1String(stored));
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

// Choosing a grouping re-reads the users: a name being typed is posted (Yes) or everything stays
// as it was (Cancel), never silently dropped.
TEST_F(ScreensTest, UsersScreenGroupingChoicePostsOrAsksFirst) {
    for (const bool evet : {false, true}) {
        SCOPED_TRACE(evet ? "Yes" : "Cancel");
        TKullaniciForm f(WardenOturum::db());
        f.kullaniciGrid()->selectRow(1);
        f.show();
        ASSERT_EQ(f.odaktakiKullanici(), 2);
        f.adEdit()->setText(QStringLiteral("ayşe"));
        // setText does not emit textEdited, so it is emitted by hand to mark the name as edited.
        emit f.adEdit()->textEdited(f.adEdit()->text());
        // Made after the edit, so the only box recorded is the grouping's question.
        BoxRecorder boxes(evet);
        f.gruplamaSecimi()->setCurrentIndex(2);
        f.gruplamaSecimi()->activated(2);
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("UYARI"));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from kullanicilar where ID=2 and Adi='ayşe'")),
                  evet ? 1 : 0);
        // Yes posts the name and stores index 2 as 3. Cancel keeps 2 (index 1) and puts the combo
        // back to 1.
        EXPECT_EQ(scalar(QStringLiteral("select YetkiGruplamaTipi from kullanicilar where ID=2")),
                  evet ? 3 : 2);
        EXPECT_EQ(f.gruplamaSecimi()->currentIndex(), evet ? 2 : 1);
        EXPECT_EQ(f.adEdit()->text(), QStringLiteral("ayşe")); // the edit is kept either way
        // Cancel leaves the name edit pending in the users model; cancel() drops it at the end of
        // this pass.
        if (!evet) f.kullanicilar()->cancel();
    }
}

TEST_F(ScreensTest, UsersScreenWritesTheUserFields) {
    BoxRecorder boxes;
    TKullaniciForm f(WardenOturum::db());
    f.show();
    // Unlike the tests above, this one selects the row after show().
    f.kullaniciGrid()->selectRow(1);
    QLineEdit* ad = f.adEdit();
    EXPECT_EQ(ad->text(), QStringLiteral("ayse"));
    ad->setText(QStringLiteral("ayşe"));
    emit ad->textEdited(ad->text()); // as typing does
    // Only the name changed, so the stored password stays 'ayse123'.
    f.kullaniciGezgini()->button(RecordNavigator::Post)->click();
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from kullanicilar where Adi='ayşe' and Parola='ayse123'")), 1);
    // The password is typed but never shown.
    for (QLineEdit* e : f.findChildren<QLineEdit*>())
        if (e->text() == QStringLiteral("ayse123")) {
            // Every line edit that holds the password text must mask it.
            EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        }
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(ScreensTest, ProgramLevelBoxRule) {
    TProgramYetkiForm f(WardenOturum::db());
    f.show();
    f.grid()->selectRow(1); // "Vardiya Amiri": not full, VeriTransferi on
    ASSERT_FALSE(f.kutu(QStringLiteral("TamYetkili"))->isChecked());
    QCheckBox* transfer = f.kutu(QStringLiteral("VeriTransferi"));
    QCheckBox* alma = f.kutu(QStringLiteral("CihazdanVeriAl"));
    QCheckBox* kullanici = f.kutu(QStringLiteral("KullaniciTanimlari"));
    ASSERT_TRUE(transfer && alma && kullanici);
    EXPECT_TRUE(alma->isEnabled());
    EXPECT_TRUE(alma->isChecked());
    transfer->setChecked(false); // sub-permission disabled, its value kept
    EXPECT_FALSE(alma->isEnabled());
    EXPECT_TRUE(alma->isChecked());
    EXPECT_TRUE(kullanici->isEnabled());
    // Full permission disables the other boxes, the VeriTransferi parent included.
    f.kutu(QStringLiteral("TamYetkili"))->setChecked(true);
    EXPECT_FALSE(kullanici->isEnabled());
    EXPECT_FALSE(transfer->isEnabled());
    AppTest::grab(&f, QStringLiteral("TProgramYetkiForm"));
    // A click writes through on post.
    f.kutu(QStringLiteral("TamYetkili"))->setChecked(false);
    // The row had KullaniciTanimlari off, so the click stores 1 on post.
    kullanici->click();
    f.gezgin()->button(RecordNavigator::Post)->click();
    EXPECT_EQ(scalar(QStringLiteral("select KullaniciTanimlari from yetki_program where id=2")), 1);
}

TEST_F(ScreensTest, GroupLevelBoxRule) {
    TPersonelYetkiForm f(WardenOturum::db());
    f.show();
    f.grid()->selectRow(2); // "Yetkisiz": nothing seen
    QCheckBox* gor = f.kutu(QStringLiteral("PersonelGor"));
    QCheckBox* ucret = f.kutu(QStringLiteral("UcretGor"));
    ASSERT_TRUE(gor && ucret);
    EXPECT_TRUE(gor->isEnabled());
    // UcretGor is enabled only while PersonelGor is checked.
    EXPECT_FALSE(ucret->isEnabled());
    gor->setChecked(true);
    EXPECT_TRUE(ucret->isEnabled());
    // Full permission then disables PersonelGor too.
    f.kutu(QStringLiteral("TamYetkili"))->setChecked(true);
    EXPECT_FALSE(gor->isEnabled());
    AppTest::grab(&f, QStringLiteral("TPersonelYetkiForm"));
}

} // namespace
