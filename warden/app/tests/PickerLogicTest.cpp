// The personnel picker's result formats and card range.
#include "PersonelSecim.h"

#include <gtest/gtest.h>

namespace {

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
        {0, uc, "('3','7','9')"},
        {1, uc, "123,0,40"},   // "00123" as a number, "A12" is not one
        {0, {}, "('')"},
        {1, {}, ""},
        {0, {uc[0]}, "('3')"},
        {1, {uc[2]}, "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(personelSecimSonucu(c.format, c.rows), QString::fromUtf8(c.expected));
    }
}

TEST(PickerLogicTest, DoubleClickNarrowsThenWidens) {
    KartAraligi a;
    a.ciftTikla(QStringLiteral("100"));
    EXPECT_TRUE(a.ayarli());
    EXPECT_EQ(a.baslangic, QStringLiteral("100"));
    a.ciftTikla(QStringLiteral("101"));   // another person moves the range
    EXPECT_EQ(a.bitis, QStringLiteral("101"));
    a.ciftTikla(QStringLiteral("101"));   // the same person again clears it
    EXPECT_FALSE(a.ayarli());
    a.ciftTikla(QString(25, QLatin1Char('9')));
    EXPECT_EQ(a.baslangic.size(), 20);
}

} // namespace
