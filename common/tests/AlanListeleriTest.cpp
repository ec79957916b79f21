// The domain lists every program shares: group kinds under both numberings, weekdays, labels,
// identifier quoting.
#include "core/GecisYonu.h"
#include "core/GrupTurleri.h"
#include "core/HaftaGunleri.h"
#include "core/QuotedIdentifier.h"
#include "core/TanimaTuru.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The two numberings name the same tables shifted by one. The table of access kind n is that of
// permission kind n−1, and puantajgruplari wraps around as access kind 1 and permission kind 7.
TEST(AlanListeleriTest, GroupKindsUnderBothNumberings) {
    struct Case {
        int tip;
        const char* access;     // table of the access numbering
        const char* yetki;      // table of the permission numbering
    };
    const Case cases[] = {
        {1, "puantajgruplari", "sirketler"}, {2, "sirketler", "departmanlar"}, {3, "departmanlar", "bolumler"},
        {4, "bolumler", "digerkod1"},        {5, "digerkod1", "digerkod2"},    {6, "digerkod2", "digerkod3"},
        {7, "digerkod3", "puantajgruplari"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        EXPECT_STREQ(GrupTurleri::accessTipi(c.tip)->tablo, c.access);
        EXPECT_STREQ(GrupTurleri::yetkiTipi(c.tip)->tablo, c.yetki);
    }
    EXPECT_STREQ(GrupTurleri::accessTipi(1)->personelKolonu, "HesapGrupKodu");
    EXPECT_STREQ(GrupTurleri::accessTipi(1)->adKolonu, "GrupAdi");
    EXPECT_STREQ(GrupTurleri::yetkiTipi(6)->personelKolonu, "AltBolum3");
    // Kinds outside 1..7, on either side, give a null entry, so a caller must check the result
    // before reading its fields.
    for (int tip : {0, 8, -1}) {
        EXPECT_EQ(GrupTurleri::accessTipi(tip), nullptr);
        EXPECT_EQ(GrupTurleri::yetkiTipi(tip), nullptr);
    }
}

TEST(AlanListeleriTest, WeekdaysLabelsAndQuoting) {
    EXPECT_EQ(HaftaGunleri::kolon(2), QStringLiteral("Sali"));
    EXPECT_EQ(HaftaGunleri::ad(2), QStringLiteral("Salı"));
    // 13 December 2026 is a Sunday, so dayOfWeek gives 7 and that day's column comes out as Pazar,
    // as in Qt's Monday-first numbering.
    EXPECT_EQ(HaftaGunleri::kolon(QDate(2026, 12, 13).dayOfWeek()), QStringLiteral("Pazar"));
    EXPECT_EQ(HaftaGunleri::ad(8), QString());
    EXPECT_EQ(GecisYonu::etiket(GecisYonu::Cikis), QStringLiteral("Çıkış"));
    EXPECT_EQ(GecisYonu::etiket(3), QString());
    EXPECT_EQ(TanimaTuru::etiket(TanimaTuru::Parmak), QStringLiteral("Parmak izi"));
    EXPECT_EQ(TanimaTuru::etiketler().size(), 4);
    EXPECT_EQ(quotedIdentifier(QStringLiteral("t_1")), QStringLiteral("`t_1`"));
    // Each backtick inside the name is doubled and the whole name is wrapped in backticks, so the
    // quoted text reads back as one identifier.
    EXPECT_EQ(quotedIdentifier(QStringLiteral("a`; drop table x; `")), QStringLiteral("`a``; drop table x; ```"));
}

} // namespace
