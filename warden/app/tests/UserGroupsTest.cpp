// The users screen's group assignments: fill, store, duplicate removal.
#include "CoreApp.h"
#include "KullaniciGrupYetkileri.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Two departments, one company and user 7, stored with grouping 1.
class UserGroupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureCoreApp(); }
    void SetUp() override {
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        ASSERT_TRUE(tdb.db().run(
            QStringLiteral("insert into departmanlar (id, Adi) values (1, 'Üretim'), (2, 'Depo')")));
        ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into sirketler (id, Adi) values (1, 'Anadolu')")));
        ASSERT_TRUE(tdb.db().run(QStringLiteral(
            "insert into kullanicilar (ID, Adi, Parola, YetkiGruplamaTipi) values (7, 'ali', 'x', 1)")));
    }
    // Counts all assignment rows unless a condition is given.
    int count(const QString& where = QStringLiteral("1=1")) {
        return tdb.db()
            .scalar(QStringLiteral("select count(*) from kullanicigrupyetkileri where ") + where)
            .toInt();
    }
    TestDatabase tdb;
};

TEST_F(UserGroupsTest, FillListsEveryGroupWithTheAssignment) {
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, "
                                            "GrupID, YetkiID) values (7, 2, 2, 3), (7, 1, 2, 9)")));
    QList<GrupYetkiSatiri> satirlar;
    // Grouping 2 lists the departments; the grouping-1 row (7, 1, 2, 9) must not show here.
    ASSERT_TRUE(GrupYetkiSatirlariniOku(tdb.db(), 7, 2, &satirlar));
    ASSERT_EQ(satirlar.size(), 2);
    EXPECT_EQ(satirlar[0].aciklama, QStringLiteral("Üretim"));
    // A group without an assignment reports 0 for both ids.
    EXPECT_EQ(satirlar[0].kullaniciGrupId, 0);
    EXPECT_EQ(satirlar[0].yetkiId, 0);
    EXPECT_EQ(satirlar[1].grupId, 2);
    EXPECT_EQ(satirlar[1].yetkiId, 3);
    EXPECT_GT(satirlar[1].kullaniciGrupId, 0);
    // A grouping outside 1..7 lists the companies.
    ASSERT_TRUE(GrupYetkiSatirlariniOku(tdb.db(), 7, 0, &satirlar));
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_EQ(satirlar[0].aciklama, QStringLiteral("Anadolu"));
}

TEST_F(UserGroupsTest, StoreInsertsOnceThenUpdates) {
    QList<GrupYetkiSatiri> satirlar;
    ASSERT_TRUE(GrupYetkiSatirlariniOku(tdb.db(), 7, 2, &satirlar));
    GrupYetkiSatiri s = satirlar[0];
    s.yetkiId = 4;
    ASSERT_TRUE(GrupYetkisiniKaydet(tdb.db(), 7, 2, &s));
    s.yetkiId = 5; // a second change of the same row updates the row just inserted
    ASSERT_TRUE(GrupYetkisiniKaydet(tdb.db(), 7, 2, &s));
    // Two stores on the same group leave a single row.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(tdb.db()
                  .scalar(QStringLiteral("select YetkiID from kullanicigrupyetkileri where KullaniciID=7 and "
                                         "GrupTipi=2 and GrupID=1"))
                  .toInt(),
              5);
    // Stores the grouping on the user row itself.
    ASSERT_TRUE(GruplamaTipiniYaz(tdb.db(), 7, 2));
    EXPECT_EQ(
        tdb.db().scalar(QStringLiteral("select YetkiGruplamaTipi from kullanicilar where ID=7")).toInt(), 2);
}

TEST_F(UserGroupsTest, DuplicatesReducedToTheOldest) {
    ASSERT_TRUE(tdb.db().run(QStringLiteral(
        "insert into kullanicigrupyetkileri (id, KullaniciID, GrupTipi, GrupID, YetkiID) values "
        "(11, 7, 2, 1, 3), (12, 7, 2, 1, 4), (13, 7, 2, 1, 5), (14, 7, 2, 2, 3), (15, 8, 2, 1, 3), (16, 7, "
        "1, 1, 3)")));
    // Rows 12 and 13 repeat row 11's user, grouping and group, so 2 are deleted. Rows 14, 15 and
    // 16 each differ in one of those keys and stay.
    EXPECT_EQ(MukerrerGrupYetkileriniSil(tdb.db()), 2);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(
        tdb.db()
            .scalar(QStringLiteral("select id from kullanicigrupyetkileri where KullaniciID=7 and GrupTipi=2 "
                                   "and GrupID=1"))
            .toInt(),
        11);
    // A second run finds nothing left and returns 0.
    EXPECT_EQ(MukerrerGrupYetkileriniSil(tdb.db()), 0);
}

TEST(UserGroupsCaptionTest, ColumnCaptionAndChoices) {
    const QStringList b = {QStringLiteral("Proje"), QStringLiteral("Vardiya"), QStringLiteral("Ekip")};
    EXPECT_EQ(grupKolonBasligi(1, b), QStringLiteral("Şirket"));
    EXPECT_EQ(grupKolonBasligi(2, b), QStringLiteral("Departman"));
    EXPECT_EQ(grupKolonBasligi(3, b), QStringLiteral("Bölüm"));
    // Groupings 4..6 take their captions from the list, so 5 gives b[1]. Grouping 7 has no
    // caption.
    EXPECT_EQ(grupKolonBasligi(5, b), QStringLiteral("Vardiya"));
    EXPECT_EQ(grupKolonBasligi(7, b), QString());
    const QStringList s = gruplamaSecenekleri(b);
    ASSERT_EQ(s.size(), 7);
    // Seven choices, where choice 3 is b[0] followed by " Bazında".
    EXPECT_EQ(s[3], QStringLiteral("Proje Bazında"));
    EXPECT_EQ(s[6], QStringLiteral("Hesap Grubu Bazında"));
}

} // namespace
