// In-memory grid filters and the visitor panel's date ranges.
#include "AccessTestVerisi.h"
#include "AccessFiltreleri.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Choice 0 is today alone. From the table: choice 1 on Wednesday 4 March 2026 goes back a week to
// 25 February and starts on the 26th. Choice 2 on 31 March 2026 lands on 28 February, so it starts
// on 1 March.
TEST(ZiyaretTarihAraligi, RangesEndTodayAndStartTheDayAfterTheSameDayBack) {
    struct Durum {
        const char* ad;
        int secim;
        QDate bugun;
        QDate ilk;
    } durumlar[] = {
        {"bugun", 0, QDate(2026, 3, 4), QDate(2026, 3, 4)},
        {"hafta carsamba", 1, QDate(2026, 3, 4), QDate(2026, 2, 26)},   // Wednesday -> Thursday before
        {"ay ortasi", 2, QDate(2026, 3, 15), QDate(2026, 2, 16)},
        {"ay 31 mart", 2, QDate(2026, 3, 31), QDate(2026, 3, 1)},       // 28 February + 1
        {"ay 31 mart artik", 2, QDate(2028, 3, 31), QDate(2028, 3, 1)}, // 29 February + 1
        {"ay ocak", 2, QDate(2026, 1, 10), QDate(2025, 12, 11)},
        {"yil", 3, QDate(2026, 3, 4), QDate(2025, 3, 5)},
        {"yil 29 subat", 3, QDate(2028, 2, 29), QDate(2027, 3, 1)},     // 28 February 2027 + 1
        {"yil 28 subat", 3, QDate(2029, 2, 28), QDate(2028, 2, 29)},
    };
    for (const auto& d : durumlar) {
        const TarihAraligi a = ZiyaretTarihAraligi(d.secim, d.bugun);
        EXPECT_EQ(a.ilk, d.ilk) << d.ad;
        EXPECT_EQ(a.son, d.bugun) << d.ad;
    }
    // Choice 4 gives no range, so the result must report itself invalid.
    EXPECT_FALSE(ZiyaretTarihAraligi(4, QDate(2026, 3, 4)).gecerli());
}

// Renders a filter as text for comparison. An inactive filter prints as "-". Conditions in a group
// are joined by " | " and groups by " & ". Each condition is printed as field, operator and value
// with no spaces.
QString filtreMetni(const AlanFiltresi& f) {
    if (!f.etkin) return QStringLiteral("-");
    // islem indexes this table: 0 is =, 1 is >=, 2 is <= and 3 is ~.
    static const char* const op[] = {"=", ">=", "<=", "~"};
    QStringList gruplar;
    for (const auto& g : f.gruplar) {
        QStringList k;
        for (const auto& c : g) k << c.alan + QString::fromLatin1(op[c.islem]) + c.deger;
        gruplar << k.join(QStringLiteral(" | "));
    }
    return gruplar.join(QStringLiteral(" & "));
}

// A search of only spaces counts as empty, so without gizle the filter stays inactive. gizle adds
// a group for an exit date on or after today or a blank one. Other search text is not trimmed: "
// ab" keeps its space inside each %...% pattern, and its group follows the exit group.
TEST(Filtreler, PersonnelList) {
    const QDate bugun(2026, 3, 4);
    struct Durum {
        QString arama;
        bool gizle;
        const char* beklenen;
    } durumlar[] = {
        {QString(), false, "-"},
        {QStringLiteral("   "), false, "-"},
        {QStringLiteral("   "), true, "CikisTarihi>=2026-03-04 | CikisTarihi="},
        {QStringLiteral("ab"), false, "KartNo~%ab% | Adi~%ab% | Soyadi~%ab%"},
        {QStringLiteral(" ab"), true,
         "CikisTarihi>=2026-03-04 | CikisTarihi= & KartNo~% ab% | Adi~% ab% | Soyadi~% ab%"},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(filtreMetni(PersonelFiltresi(d.arama, d.gizle, bugun)), QString::fromUtf8(d.beklenen))
            << d.arama.toStdString() << d.gizle;
}

// A default TarihAraligi adds no group. A valid range appends its first and last day on BaslaGun
// after the state groups. State 3 needs two separate groups.
TEST(Filtreler, VisitorPanelStateAndDate) {
    const TarihAraligi hafta = ZiyaretTarihAraligi(1, QDate(2026, 3, 4));
    struct Durum {
        int durum;
        TarihAraligi aralik;
        const char* beklenen;
    } durumlar[] = {
        {0, {}, "-"},
        {1, {}, "CikisDurum~0"},
        {2, {}, "CikisDurum~1"},
        {3, {}, "KartIade~0 & CikisDurum~1"},
        {0, hafta, "BaslaGun>=2026-02-26 & BaslaGun<=2026-03-04"},
        {1, hafta, "CikisDurum~0 & BaslaGun>=2026-02-26 & BaslaGun<=2026-03-04"},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(filtreMetni(ZiyaretPaneliFiltresi(d.durum, d.aralik)), QString::fromUtf8(d.beklenen)) << d.durum;
}

// The card choice matches the typed text as a prefix on KartNo or id, and lets card 1001 through
// besides cards with Durum 0. An empty movement search still gives an active filter, with _% in
// place of %text%.
TEST(Filtreler, CardChoiceAndMovementSearch) {
    EXPECT_EQ(filtreMetni(KartSecimFiltresi(QStringLiteral("10"), QStringLiteral("1001"))),
              QStringLiteral("KartNo~10% | id~10% & KartNo=1001 | Durum=0"));
    EXPECT_EQ(filtreMetni(ZiyaretHareketAramaFiltresi(QString())),
              QStringLiteral("ZiyaretciAdi~_% | KimlikNo~_% | PlakaNo~_%"));
    EXPECT_EQ(filtreMetni(ZiyaretHareketAramaFiltresi(QStringLiteral("34 AB"))),
              QStringLiteral("ZiyaretciAdi~%34 AB% | KimlikNo~%34 AB% | PlakaNo~%34 AB%"));
}

} // namespace
