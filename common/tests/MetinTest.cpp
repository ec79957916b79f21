/*
 * Table-driven checks of the text helpers. Dates and times are formatted with zero padding. An
 * H:MM text is turned into minutes since midnight, with -10000 returned when the text is rejected.
 * Text is split by one or two separators, and a piece index past either end comes back empty.
 */
#include "core/Metin.h"

#include <gtest/gtest.h>

TEST(Metin, DateAndTimeTexts) {
    const QDateTime t(QDate(2026, 3, 7), QTime(8, 5, 9));
    EXPECT_EQ(TarihMetni(t), QStringLiteral("2026-03-07"));
    EXPECT_EQ(TarihMetni(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
    EXPECT_EQ(SaatMetni(t), QStringLiteral("08:05:09"));
    EXPECT_EQ(SaatMetni(QTime(23, 59, 59)), QStringLiteral("23:59:59"));
    // 8 hours and 5 minutes give 8*60+5 = 485. Seconds are dropped, so 23:59:59 gives 1439, not
    // 1440.
    EXPECT_EQ(DakikaOf(t), 485);
    EXPECT_EQ(DakikaOf(QDateTime(QDate(2026, 1, 1), QTime(23, 59, 59))), 1439);
}

TEST(Metin, DakikayaCevir) {
    // Neither part is range-checked: "24:00" gives 1440 and "0:90" gives 90. Each part must still
    // be a non-empty unsigned number, so a sign, a letter, a missing part or an hour too large to
    // parse yields -10000. A third part such as ":30" is ignored.
    const struct {
        const char* text;
        int minutes;
    } cases[] = {
        {"8:05", 485},    {"08:05", 485},  {"00:00", 0},      {"23:59", 1439},
        {"24:00", 1440},  {"0:90", 90},    {"08:5x", -10000}, {"", -10000},
        {"8", -10000},    {":05", -10000}, {"8:", -10000},    {"-1:05", -10000},
        {"8:-5", -10000}, {"a:b", -10000}, {"8:05:30", 485},  {"99999999999:00", -10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DakikayaCevir(QString::fromUtf8(c.text)), c.minutes) << c.text;
}

TEST(Metin, ParcaAlAndParcaSayisi) {
    // Empty pieces count, so "a,,b" has pieces "a", "" and "b", and index 3 or -1 gives an empty
    // string. A line break of any form (\n, \r\n or a lone \r) also ends a piece. An empty
    // separator returns the whole text as piece 0.
    const struct {
        const char* text;
        const char* sep;
        int n;
        const char* piece;
    } cases[] = {
        {"a,,b", ",", 0, "a"},     {"a,,b", ",", 1, ""},  {"a,,b", ",", 2, "b"},
        {"a,,b", ",", 3, ""},      {"a,,b", ",", -1, ""}, {"a,b\nc", ",", 2, "c"},
        {"a\r\nb,c", ",", 1, "b"}, {"a\rb", ",", 1, "b"}, {"x::y::z", "::", 2, "z"},
        {"", ",", 0, ""},          {"abc", "", 0, "abc"}, {"Çağrı;Şule", ";", 1, "Şule"},
        {"a,b,", ",", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParcaAl(QString::fromUtf8(c.text), QString::fromUtf8(c.sep), c.n),
                  QString::fromUtf8(c.piece))
            << c.text << " [" << c.n << "]";

    const struct {
        const char* text;
        const char* sep;
        int count;
    } counts[] = {{"a,,b", ",", 3}, {"a", ",", 1}, {"", ",", 0}, {"a,b\nc", ",", 3}, {"a,b,", ",", 3}};
    for (const auto& c : counts)
        EXPECT_EQ(ParcaSayisi(QString::fromUtf8(c.text), QString::fromUtf8(c.sep)), c.count) << c.text;
}

// With two separators, either one splits. "1-2;3-4\n5" yields five pieces, and the line break
// counts as well, so index 5 is empty.
TEST(Metin, ParcaAlWithTwoSeparators) {
    const QString text = QStringLiteral("1-2;3-4\n5");
    const char* expected[] = {"1", "2", "3", "4", "5", ""};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(ParcaAl(text, QStringLiteral("-"), QStringLiteral(";"), n), QString::fromUtf8(expected[n]))
            << n;
}
