// Listings that guarantee one rights row per group: group door authorizations and break door rights.
#include "AccessTestVerisi.h"
#include "TekSatirGarantisi.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Checks that TerminalYetkileriniHazirla and MolaKapiYetkileriniHazirla give a group, named by
// group type and group ID, a rights row for each terminal or door group. It also checks that the
// matching listing queries return just those rows. A missing row is created with closed defaults,
// and repeated calls add nothing. Duplicates are handled by count: for terminals only exactly two
// become one, keeping the oldest, while three or more stay. For break doors, two to ten become one
// and eleven stay. yaz joins integers with commas so lists compare as strings.
QString yaz(const QList<int>& l) {
    QStringList s;
    for (int v : l) s << QString::number(v);
    return s.join(QLatin1Char(','));
}

TEST(TerminalYetkileri, CreatesOneRowPerTerminalWithClosedDefaults) {
    AccessTestDb t;
    REQUIRE_DB(t);
    for (int no : {1, 2, 3}) t.terminal(no, QStringLiteral("Kapı %1").arg(no));
    QString e;
    // Group type 3, group ID 7; the error text is only used in the failure message.
    ASSERT_TRUE(TerminalYetkileriniHazirla(t.db(), 3, 7, &e)) << e.toStdString();
    EXPECT_EQ(yaz(t.ints(QStringLiteral("select CihazNo from access_kapi_yetkileri where GrupTipi=3 and GrupID=7 "
                                        "order by CihazNo"))),
              QStringLiteral("1,2,3"));
    // coalesce over the seven weekday columns is null only when all of them are null, so no
    // created row has a weekday set.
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

struct TekrarDurumu {
    // Names each generated test instance.
    const char* ad;
    int onceki;         // rows of terminal 1 for the group before the listing
    int sonraki;        // rows afterwards
};

class TerminalYetkiTekrarlari : public ::testing::TestWithParam<TekrarDurumu> {};

TEST_P(TerminalYetkiTekrarlari, OnlyExactlyTwoAreReducedToTheOldest) {
    const TekrarDurumu d = GetParam();
    AccessTestDb t;
    REQUIRE_DB(t);
    t.terminal(1, QStringLiteral("A"));
    // Rows of other groups and types must stay whatever happens.
    t.run(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, GrupTipi, GrupID) values (1,3,8),(1,2,5)"));
    // Only the first inserted row is fully authorized, which tells the rows of the group apart.
    for (int i = 0; i < d.onceki; ++i)
        t.run(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, GrupTipi, GrupID, TamYetkili) "
                             "values (1,3,5,?)"),
              {i == 0 ? 1 : 0});
    // Read before preparing; with no rows min(id) is null, so it is compared only when rows
    // existed.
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
    // The rows of group 8 and of group type 2 must survive any reduction.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where not (GrupTipi=3 and GrupID=5)")),
              2);
}

// Worked counts: 0 rows gets one created, 1 stays, 2 become 1, and 3 and 4 are left as they are.
INSTANTIATE_TEST_SUITE_P(Sayilar, TerminalYetkiTekrarlari,
                         ::testing::Values(TekrarDurumu{"yok", 0, 1}, TekrarDurumu{"bir", 1, 1},
                                           TekrarDurumu{"iki", 2, 1}, TekrarDurumu{"uc", 3, 3},
                                           TekrarDurumu{"dort", 4, 4}),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(TerminalYetkileri, EmptyGroupTableStillListsWithGroupZeroAndShowQueryFilters) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.terminal(2, QStringLiteral("B"));
    t.terminal(1, QStringLiteral("A"));
    // Group ID 0 still gets rows, once under type 4 and once under type 3.
    ASSERT_TRUE(TerminalYetkileriniHazirla(t.db(), 4, 0));
    ASSERT_TRUE(TerminalYetkileriniHazirla(t.db(), 3, 0));
    QSqlQuery q = t.db().query();
    // Only the type 4 rows come back, in CihazNo order although terminal 2 was added first.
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
    // Checked only where one row is left; with eleven rows the scalar would read an arbitrary one.
    if (d.onceki >= 1 && d.onceki <= 10) {
        EXPECT_EQ(t.scalar(QStringLiteral("select TamYetkili from mola_kapi_yetkileri where GrupID=5")).toInt(), 1)
            << "the oldest row is kept";
    }
}

// 0 rows gets one, 1 to 10 end as one, and 11 are left untouched.
INSTANTIATE_TEST_SUITE_P(Sayilar, MolaKapiTekrarlari,
                         ::testing::Values(MolaDurumu{"yok", 0, 1}, MolaDurumu{"bir", 1, 1}, MolaDurumu{"iki", 2, 1},
                                           MolaDurumu{"uc", 3, 1}, MolaDurumu{"on", 10, 1},
                                           MolaDurumu{"onbir", 11, 11}),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(MolaKapiYetkileri, FourDoorGroupsGiveFourClosedRightsOnce) {
    AccessTestDb t;
    REQUIRE_DB(t);
    for (int i = 1; i <= 4; ++i) t.kapiGrubu(i, QStringLiteral("K%1").arg(i));
    ASSERT_TRUE(MolaKapiYetkileriniHazirla(t.db(), 3, 2));
    // The second call adds nothing: four door groups still give four rows in total.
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

} // namespace
