// The personnel picker on a small personnel list: both result formats, code lists, search,
// double-click card range and multiple selection.
#include "AppTestSupport.h"
#include "GirisDurumu.h"
#include "GridFilterProxy.h"
#include "MultiSelectCombo.h"
#include "PersonelSecim.h"
#include "TPersonelSecimForm.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Five persons in two companies and three departments. The admin user has program level "0" and
// full group rights, so every person is visible; digerkod1 is titled "Proje".
class PickerFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AppTest::ensureApp(); }
    void SetUp() override {
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        for (const char* sql : {
                 "insert into sirketler (id, Adi) values (1, 'Anadolu'), (2, 'Marmara')",
                 "insert into departmanlar (id, Adi) values (2, 'Üretim'), (5, 'Depo'), (7, 'Muhasebe')",
                 "insert into digerkod1 (id, Adi) values (1, 'A Projesi')",
                 "insert into personel (id, KartNo, Adi, Soyadi, Kurum, Departman) values "
                 "(1, '00123', 'Ali', 'Kaya', 1, 2), (2, 'A12', 'İsmail', 'Işık', 2, 5), (3, '40', 'Ayşe', "
                 "'Demir', 1, 5), "
                 "(4, '41', 'Veli', 'Şahin', 1, 7), (5, '42', 'Irmak', 'Ilgaz', 2, 2)",
                 "insert into kullanicilar (ID, Adi, Parola, ProgramYetkisi, GruplaraTamYetkili, "
                 "YetkiGruplamaTipi) "
                 "values (1, 'admin', 'x', '0', 1, 2)",
                 "insert into genel_ayarlar (Alan, DegerSTR) values ('digerkod1basligi', 'Proje')",
             }) {
            QString e;
            ASSERT_TRUE(tdb.db().run(QString::fromUtf8(sql), {}, &e)) << e.toStdString();
        }
        // The form reads through the session connection, so the test logs in before any form is
        // built.
        ASSERT_TRUE(AppTest::loginAs(tdb.params(), QStringLiteral("admin"), QStringLiteral("x")));
        // The card range is shared between forms and outlives them, so it is cleared to keep one
        // test's range out of the next.
        paylasilanKartAraligi().temizle();
    }
    // Format 0 gives a quoted id list such as "('1','3')"; format 1 gives card numbers separated
    // by commas.
    QString accept(TPersonelSecimForm& f, int format) {
        f.setSonucFormati(format);
        f.TamamButonClick();
        return f.sonucMetni();
    }
    TestDatabase tdb;
};

TEST_F(PickerFormTest, EveryPermittedPersonWithoutFilters) {
    TPersonelSecimForm f(WardenOturum::db());
    f.show();
    EXPECT_EQ(f.grid()->model()->rowCount(), 5);
    EXPECT_EQ(f.kodEtiketi(4)->text(), QStringLiteral("  Proje"));
    EXPECT_EQ(f.kodListesi(1)->text(), QStringLiteral("Tümü"));
    // The two entries are the two companies.
    EXPECT_EQ(f.kodListesi(1)->entryCount(), 2);
    EXPECT_FALSE(f.kodListesi(0)->isVisible()); // the accounting group list stays hidden
    AppTest::grab(&f, QStringLiteral("TPersonelSecimForm"));
    // Ordered by kartno (text order).
    EXPECT_EQ(accept(f, 0), QStringLiteral("('1','3','4','5','2')"));
    // Card numbers come out as numbers: "00123" becomes 123 and the non-numeric "A12" becomes 0.
    EXPECT_EQ(accept(f, 1), QStringLiteral("123,40,41,42,0"));
}

TEST_F(PickerFormTest, CodeListsNarrowWithAndOfOr) {
    TPersonelSecimForm f(WardenOturum::db());
    f.show();
    f.kodListesi(2)->setCheckedShortTexts({QStringLiteral("2"), QStringLiteral("5")});
    EXPECT_EQ(f.kodListesi(2)->text(), QStringLiteral("2,5"));
    // Departments 2 and 5 match persons 1, 2, 3 and 5, listed in card order.
    EXPECT_EQ(accept(f, 0), QStringLiteral("('1','3','5','2')"));
    f.kodListesi(1)->setCheckedShortTexts({QStringLiteral("1")});
    // Checks in different lists combine with AND: company 1 within departments 2 and 5 leaves Ali
    // and Ayşe.
    EXPECT_EQ(accept(f, 0), QStringLiteral("('1','3')"));
    f.kodListesi(1)->setCheckedShortTexts({QStringLiteral("2")});
    f.kodListesi(2)->setCheckedShortTexts({QStringLiteral("7")});
    // Company 2 has nobody in department 7. An empty result is "('')" in format 0 and "" in format
    // 1.
    EXPECT_EQ(accept(f, 0), QStringLiteral("('')"));
    EXPECT_EQ(accept(f, 1), QString());
}

TEST_F(PickerFormTest, SearchIgnoresTurkishCase) {
    TPersonelSecimForm f(WardenOturum::db());
    f.show();
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {"ışık", "('2')"},  // Işık
        {"İSMA", "('2')"},  // İsmail
        {"ılgaz", "('5')"}, // Ilgaz: I folds to ı
        {"ilgaz", "('')"},  // ... and not to i
        {"012", "('1')"},   // the card number
        {"  ", "('1','3','4','5','2')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        f.Ara(QString::fromUtf8(c.text));
        EXPECT_EQ(accept(f, 0), QString::fromUtf8(c.result));
    }
}

TEST_F(PickerFormTest, DoubleClickNarrowsToOneCardAndSurvivesReopening) {
    {
        TPersonelSecimForm f(WardenOturum::db());
        f.show();
        // Row 1 in card order is card 40. After the double-click only that person is listed.
        f.CiftTikla(1); // Ayşe, card 40
        EXPECT_EQ(accept(f, 1), QStringLiteral("40"));
        // Row 0 is now that same person, so double-clicking it widens the list back to five.
        f.CiftTikla(0); // the same person again widens the list
        EXPECT_EQ(f.grid()->model()->rowCount(), 5);
        f.CiftTikla(2); // Veli, card 41
    }
    TPersonelSecimForm again(WardenOturum::db());
    again.show();
    // A new form still lists five people; the shared range applies only when the code filter runs.
    EXPECT_EQ(again.grid()->model()->rowCount(), 5); // the range applies at the next code filter
    again.KodFiltresi();
    EXPECT_EQ(accept(again, 1), QStringLiteral("41"));
    again.Ara(QStringLiteral("a")); // typing clears the card range
    EXPECT_FALSE(paylasilanKartAraligi().ayarli());
}

TEST_F(PickerFormTest, MultipleSelectionReturnsExactlyTheSelected) {
    TPersonelSecimForm f(WardenOturum::db());
    f.show();
    QItemSelectionModel* sel = f.grid()->selectionModel();
    // Rows 0, 2 and 4 in card order hold cards 00123, 41 and A12, which gives "123,41,0".
    for (int r : {0, 2, 4})
        sel->select(f.grid()->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(accept(f, 1), QStringLiteral("123,41,0"));
    EXPECT_EQ(f.grid()->model()->rowCount(), 3); // the grid shows only them afterwards
}

} // namespace
