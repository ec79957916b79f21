// Ban commands of the terminal list.
#include "AccessTestVerisi.h"
#include "CihazIslemleri.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Joins the values with commas so that a whole column compares as one string, e.g. {0,1,0} gives
// "0,1,0".
QString yaz(const QList<int>& l) {
    QStringList s;
    for (int v : l) s << QString::number(v);
    return s.join(QLatin1Char(','));
}

TEST(CihazYasak, MenuOnlyForRelayTypesThreeAndFour) {
    // Type 0 is also checked, along with 5, to show that only 3 and 4 have the menu.
    const std::pair<int, bool> durumlar[] = {{1, false}, {2, false}, {3, true}, {4, true}, {5, false}, {0, false}};
    for (auto [tip, var] : durumlar) EXPECT_EQ(YasakMenusuVar(tip), var) << tip;
}

TEST(CihazYasak, OneRowByIdOrEveryRowIncludingInactive) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.terminal(1, QStringLiteral("A"));
    // The last argument 0 makes B inactive. The test shows that the ban still reaches it.
    t.terminal(2, QStringLiteral("B"), 1, 0);
    t.terminal(3, QStringLiteral("C"));
    // CihaziYasakla takes the row id, not the Chz.No, so the id is looked up first.
    const int id2 = t.scalar(QStringLiteral("select id from access_cihazlar where CihazNo=2")).toInt();
    ASSERT_TRUE(CihaziYasakla(t.db(), id2));
    EXPECT_EQ(yaz(t.ints(QStringLiteral("select Yasakla from access_cihazlar order by CihazNo"))),
              QStringLiteral("0,1,0"));
    ASSERT_TRUE(TumCihazlariYasakla(t.db()));
    EXPECT_EQ(yaz(t.ints(QStringLiteral("select Yasakla from access_cihazlar order by CihazNo"))),
              QStringLiteral("1,1,1"));
}

} // namespace
