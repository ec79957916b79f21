// Texts of the stored codes and weekdays.
#include "AccessTestVerisi.h"
#include "AccessMetinleri.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

TEST(Metinler, CodesAndWeekdays) {
    using namespace AccessMetin;
    // The trailing space is part of the expected text. An unknown code, a null QVariant or a code
    // with no entry gives empty text, and a code stored as the string "2" still resolves. Dates
    // print as dd.MM.yyyy with the Turkish weekday, and an invalid date prints as empty.
    EXPECT_EQ(Metni(SonucMesaji(), 6), QStringLiteral("Anti Pass Back "));
    EXPECT_EQ(Metni(SonucMesaji(), 7), QString());
    EXPECT_EQ(Metni(SonucMesaji(), QVariant()), QString());
    EXPECT_EQ(Metni(CihazBaglanti(), 0), QString());
    EXPECT_EQ(Metni(GirisCikis(), QVariant(QStringLiteral("2"))), QStringLiteral("Çıkış"));
    EXPECT_EQ(TarihGunMetni(QDate(2026, 3, 8)), QStringLiteral("08.03.2026, Pazar"));
    EXPECT_EQ(TarihGunMetni(QDate(2026, 3, 9)), QStringLiteral("09.03.2026, Pazartesi"));
    EXPECT_EQ(TarihGunMetni(QDate()), QString());
}

} // namespace
