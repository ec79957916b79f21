// Visitor card numbering.
#include "AccessTestVerisi.h"
#include "Kartlar.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Joins ids with commas, for the failure message of a case.
QString yaz(const QList<int>& l) {
    QStringList s;
    for (int v : l) s << QString::number(v);
    return s.join(QLatin1Char(','));
}

TEST(KartNumarasi, LowestFreePositiveId) {
    // Duplicates do not count twice: {1,1,2} gives 3. An empty list gives 1, and a gap below the
    // first id is filled first: {2,3} gives 1.
    const std::pair<QList<int>, int> durumlar[] = {
        {{1, 2, 4}, 3}, {{2, 3}, 1}, {{1, 2, 3}, 4}, {{}, 1}, {{1, 5, 6}, 2}, {{1, 1, 2}, 3}};
    for (const auto& [idler, beklenen] : durumlar) EXPECT_EQ(EnKucukBosKartId(idler), beklenen) << yaz(idler).toStdString();
}

TEST(KartNumarasi, ReadsTheCardPool) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // Cards are added out of order (4, 1, 2). Gap 3 must still be found, so the pool's order does
    // not matter.
    t.kart(4, QStringLiteral("1004"));
    t.kart(1, QStringLiteral("1001"));
    t.kart(2, QStringLiteral("1002"));
    EXPECT_EQ(YeniKartId(t.db()), 3);
}

} // namespace
