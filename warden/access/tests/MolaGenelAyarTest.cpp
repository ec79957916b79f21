// The general values of break tracking, and movements entered by hand.
#include "AccessTestVerisi.h"
#include "ElleHareket.h"
#include "MolaGenelAyar.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// The cases run in sequence on one memory struct and one table, so each expected value is what is
// left after the previous step.
TEST(MolaGenelAyar, TypedValuesAreStoredAndNonNumbersKeepTheOldValue) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into genel_ayarlar (Alan, DegerInt) values ('MolaTakipEkSure',10),"
                         "('MolaTakipGrupTip',3)"));
    struct Durum {
        const char* metin;
        int secim;
        int ekSure;
        int grup;
    } durumlar[] = {{"25", 5, 25, 5}, {"abc", 0, 25, 5}, {" 7 ", 1, 7, 1}, {"", -1, 7, 1}};
    MolaGenelDegerler bellek;
    for (const auto& d : durumlar) {
        ASSERT_TRUE(MolaGenelAyarKaydet(t.db(), bellek, QString::fromLatin1(d.metin), d.secim));
        EXPECT_EQ(bellek.ekSure, d.ekSure) << d.metin;
        EXPECT_EQ(bellek.grupTipi, d.grup) << d.metin;
        // With the row present, the fallback -1 is never returned, and the stored time must match
        // the memory copy.
        EXPECT_EQ(MolaEkSureOku(t.db(), -1), d.ekSure);
        EXPECT_EQ(t.scalar(QStringLiteral("select DegerInt from genel_ayarlar where Alan='MolaTakipGrupTip'")).toInt(),
                  d.grup);
    }
    t.run(QStringLiteral("delete from genel_ayarlar"));
    // Once the rows are gone, the reader returns the given fallback 12.
    EXPECT_EQ(MolaEkSureOku(t.db(), 12), 12);
    // Read at connect: missing rows are created, the grouping with the file's value.
    MolaGenelDegerler okunan;
    // With no rows, reading creates the two MolaTakip rows. The extra time comes back as 10 and
    // the grouping as the passed 6.
    ASSERT_TRUE(MolaGenelDegerleriOku(t.db(), 6, okunan));
    EXPECT_EQ(okunan.ekSure, 10);
    EXPECT_EQ(okunan.grupTipi, 6);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from genel_ayarlar where Alan like 'MolaTakip%'")), 2);
}

TEST(ElleHareket, TakesThePersonTodayAndTheMinuteOfTheClock) {
    // 09:41:37 becomes "09:41:00": the seconds are dropped and the date is kept. ElleGiris marks
    // the row as entered by hand.
    const auto d = ElleHareketDegerleri(7, QDateTime(QDate(2026, 3, 4), QTime(9, 41, 37)));
    EXPECT_EQ(d.value(QStringLiteral("PersonelID")).toInt(), 7);
    EXPECT_EQ(d.value(QStringLiteral("ElleGiris")).toInt(), 1);
    EXPECT_EQ(d.value(QStringLiteral("Tarih")).toDate(), QDate(2026, 3, 4));
    EXPECT_EQ(d.value(QStringLiteral("Saat")).toString(), QStringLiteral("09:41:00"));
}

} // namespace
