// Group lists of the access grouping.
#include "AccessTestVerisi.h"
#include "AccessGruplari.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

TEST(GrupListeleri, EveryGroupingRunsAndListsIdAndName) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // Rows go in with id 2 first, so the expected first row shows that the listing comes from the
    // query's ordering and not from the order of insertion.
    t.run(QStringLiteral("insert into puantajgruplari (id, GrupAdi) values (2,'Beta'),(1,'Alfa')"));
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (2,'Üretim'),(1,'Muhasebe')"));
    // mola picks the break-group query instead of the authority query for the same tip. Only tips
    // 1, 3 and 9 have an expected first name. The others are only checked to run and to give an
    // Adi column.
    struct Durum {
        int tip;
        bool mola;
        const char* ilkAd;
    } durumlar[] = {{1, false, "Alfa"}, {1, true, "Alfa"},  {3, false, "Muhasebe"}, {3, true, "Muhasebe"},
                    {9, false, "Muhasebe"}, {9, true, "Muhasebe"}, {2, false, nullptr}, {4, true, nullptr},
                    {5, false, nullptr}, {6, true, nullptr}, {7, false, nullptr}};
    for (const auto& d : durumlar) {
        const QString sql = d.mola ? MolaGrupListesiSorgusu(d.tip) : YetkiGrupListesiSorgusu(d.tip);
        QSqlQuery q = t.db().query();
        QString e;
        ASSERT_TRUE(t.db().exec(q, sql, {}, &e)) << d.tip << ": " << e.toStdString();
        // An Adi column is required even when the query returns no rows.
        EXPECT_GE(q.record().indexOf(QStringLiteral("Adi")), 0);
        if (d.ilkAd) {
            ASSERT_TRUE(q.next()) << d.tip;
            EXPECT_EQ(q.value(QStringLiteral("Adi")).toString(), QString::fromUtf8(d.ilkAd)) << d.tip;
        }
    }
    // Grouping 1 must report its list as not editable, while grouping 3 must report it as
    // editable.
    EXPECT_FALSE(GrupListesiDuzenlenebilir(1));
    EXPECT_TRUE(GrupListesiDuzenlenebilir(3));
}

} // namespace
