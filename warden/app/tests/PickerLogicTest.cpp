// The personnel picker's result formats and card range.
#include "PersonelSecim.h"

#include <gtest/gtest.h>

namespace {

// Format 0 quotes the first field of each row inside parentheses. Format 1 joins the second fields
// as numbers, so "00123" becomes 123 and "A12" becomes 0. An empty selection gives ('') and an
// empty string respectively.
TEST(PickerLogicTest, ResultFormats) {
    const QList<SecilenPersonel> uc = {{QStringLiteral("3"), QStringLiteral("00123")},
                                       {QStringLiteral("7"), QStringLiteral("A12")},
                                       {QStringLiteral("9"), QStringLiteral("40")}};
    struct Case {
        int format;
        QList<SecilenPersonel> rows;
        const char* expected;
    };
    const Case cases[] = {
        {0, uc, "('3','7','9')"}, {1, uc, "123,0,40"}, // "00123" as a number, "A12" is not one
        {0, {}, "('')"},          {1, {}, ""},         {0, {uc[0]}, "('3')"}, {1, {uc[2]}, "40"},
    };
    for (const Case& c : cases) {
        // Labels each failure with its expected text, so the failing row of the table can be
        // identified.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(personelSecimSonucu(c.format, c.rows), QString::fromUtf8(c.expected));
    }
}

// A first double-click sets the range. Another card moves its end, and the same card again clears
// it.
TEST(PickerLogicTest, DoubleClickNarrowsThenWidens) {
    KartAraligi a;
    a.ciftTikla(QStringLiteral("100"));
    EXPECT_TRUE(a.ayarli());
    EXPECT_EQ(a.baslangic, QStringLiteral("100"));
    a.ciftTikla(QStringLiteral("101")); // another person moves the range
    EXPECT_EQ(a.bitis, QStringLiteral("101"));
    a.ciftTikla(QStringLiteral("101")); // the same person again clears it
    EXPECT_FALSE(a.ayarli());
    // A 25-character card number is kept as 20 characters.
    a.ciftTikla(QString(25, QLatin1Char('9')));
    EXPECT_EQ(a.baslangic.size(), 20);
}

// A filter as one line: groups joined by " AND ", conditions by " OR ".
QString yaz(const QList<AlanKosulGrubu>& gruplar) {
    // Indexed by each condition's islem, so values 0..3 map to these operator texts in this order.
    const char* const tur[] = {"=", ">=", "<=", "LIKE"};
    QStringList g;
    for (const AlanKosulGrubu& grup : gruplar) {
        QStringList k;
        for (const AlanKosulu& c : grup)
            k << c.alan + QLatin1Char(' ') + QLatin1String(tur[c.islem]) + QLatin1Char(' ') + c.deger;
        g << k.join(QStringLiteral(" OR "));
    }
    return g.join(QStringLiteral(" AND "));
}

// Each non-empty code list becomes one group. Its list position chooses the field: 1 Kurum, 2
// Departman, 3 Bolum, 6 AltBolum3. A set card range adds the two KartNo bounds before the code
// groups.
TEST(PickerLogicTest, FiltersJoinTheCodeListsByAndAndTheirEntriesByOr) {
    KartAraligi yok, tek;
    tek.ciftTikla(QStringLiteral("40"));
    // An empty list means nothing was ticked for that code and adds no group; a blank search adds
    // none either.
    const QStringList tumu;
    struct Case {
        const char* name;
        QList<AlanKosulGrubu> filtre;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing ticked", KodFiltresi(yok, {tumu, tumu, tumu}), ""},
        {"departments 2 and 5", KodFiltresi(yok, {tumu, tumu, {QStringLiteral("2"), QStringLiteral("5")}}),
         "Departman = 2 OR Departman = 5"},
        {"and company 1",
         KodFiltresi(yok, {tumu, {QStringLiteral("1")}, {QStringLiteral("2"), QStringLiteral("5")}}),
         "Kurum = 1 AND Departman = 2 OR Departman = 5"},
        {"card range first", KodFiltresi(tek, {tumu, tumu, tumu, {QStringLiteral("3")}}),
         "KartNo >= 40 AND KartNo <= 40 AND Bolum = 3"},
        {"other code 3", KodFiltresi(yok, {tumu, tumu, tumu, tumu, tumu, tumu, {QStringLiteral("1")}}),
         "AltBolum3 = 1"},
        {"search", AramaFiltresi(QStringLiteral("Iş")),
         "KartNo LIKE %Iş% OR Adi LIKE %Iş% OR Soyadi LIKE %Iş%"},
        {"blank search", AramaFiltresi(QStringLiteral("  ")), ""},
        {"selected cards", KartFiltresi({QStringLiteral("40"), QStringLiteral("A12")}),
         "KartNo = 40 OR KartNo = A12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(yaz(c.filtre), QString::fromUtf8(c.expected));
    }
}

} // namespace
