/*
 * Tests AyarOkuSTR and AyarOkuInt against a test database built by TestDatabase. Each case seeds
 * the genel_ayarlar table through hazirla, or leaves it without a row. It then calls the reader
 * with a default and reads the rows back with satirlar to see what the call left stored. The
 * expectations say that a missing, NULL, empty or blank text gives the default, which is then
 * stored. Trimmed text is returned while the row keeps its spaces. On a database without the
 * table, both readers must throw SqlFailure.
 */
#include "core/GenelAyarlar.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Rows of genel_ayarlar for one name: DegerSTR/DegerInt as text, NULL as "<null>".
QStringList satirlar(const Db& db, const QString& alan, const char* sutun) {
    // The column name is spliced into the SQL text, while the setting name is bound as a
    // parameter. Rows come in ID order, so a duplicate row created by a reader shows up as a
    // second list entry.
    QSqlQuery q = db.query();
    QStringList out;
    // On a failed statement the list is the single entry "<error>", so the comparison fails
    // visibly instead of matching an empty list.
    if (!db.exec(
            q,
            QStringLiteral("select %1 from genel_ayarlar where Alan=? order by ID").arg(QLatin1String(sutun)),
            {alan}))
        return {QStringLiteral("<error>")};
    while (q.next())
        out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    return out;
}

// kYok makes hazirla insert nothing, and kNull makes it insert SQL NULL. Any other text is
// inserted as it stands.
constexpr const char* kYok = "<none>"; // no row before the call
constexpr const char* kNull = "<null>";

void hazirla(const Db& db, const QString& alan, const char* sutun, const char* deger) {
    if (QByteArray(deger) == kYok) return;
    const QString sql =
        QStringLiteral("insert into genel_ayarlar (Alan, %1) values (?, ?)").arg(QLatin1String(sutun));
    const QVariant v = QByteArray(deger) == kNull ? QVariant() : QVariant(QString::fromUtf8(deger));
    // A fatal assertion inside a void helper only returns from the helper, and the test goes on to
    // the next step.
    ASSERT_TRUE(db.run(sql, {alan, v}));
}
} // namespace

TEST(GenelAyarlar, AyarOkuSTRGetsOrCreates) {
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    const struct {
        const char* alan;
        const char* stored;
        const char* def;
        const char* returned;
        const char* after;
    } cases[] = {
        {"MolaTakipSunucu", kYok, "db.local", "db.local", "db.local"},
        {"MolaTakipKullanici", "pdks", "root", "pdks", "pdks"},
        {"MolaTakipVeritabani", "  site  ", "x", "site", "  site  "},
        {"MolaTakipParola", "   ", "147", "147", "147"},
        {"Bos", "", "d", "d", "d"},
        {"BosNull", kNull, "d", "d", "d"},
        {"O'Brien'); drop table personel; --", kYok, "Çağ'rı", "Çağ'rı", "Çağ'rı"},
    };
    // Every case uses a different name, so the cases share one database without touching each
    // other's rows.
    for (const auto& c : cases) {
        const QString alan = QString::fromUtf8(c.alan);
        hazirla(t.db(), alan, "DegerSTR", c.stored);
        EXPECT_EQ(AyarOkuSTR(t.db(), alan, QString::fromUtf8(c.def)), QString::fromUtf8(c.returned))
            << c.alan;
        // A one-element list checks both the stored value and that exactly one row exists after
        // the call.
        EXPECT_EQ(satirlar(t.db(), alan, "DegerSTR"), QStringList{QString::fromUtf8(c.after)}) << c.alan;
    }
    // The count must still succeed and be 0 after the name full of quotes and a drop statement, so
    // that name was stored as data.
    EXPECT_EQ(t.db().scalar(QStringLiteral("select count(*) from personel")).toInt(), 0);
    // Names compare as the table's collation does.
    EXPECT_EQ(AyarOkuSTR(t.db(), QStringLiteral("molatakipsunucu"), QStringLiteral("y")),
              QStringLiteral("db.local"));
}

TEST(GenelAyarlar, AyarOkuIntGetsOrCreates) {
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    const struct {
        const char* alan;
        const char* stored;
        int def;
        int returned;
        const char* after;
    } cases[] = {
        {"MolaTakipEkSure", kNull, 10, 10, "10"},
        {"EksiOtuzUc", "-33", 10, 10, "10"},
        {"MolaTakipPort", kYok, 3306, 3306, "3306"},
        {"MolaTakipGrupTip", "4", 3, 4, "4"},
        {"Sifir", "0", 3, 0, "0"},
        {"Eksi", "-1", 3, -1, "-1"},
    };
    for (const auto& c : cases) {
        const QString alan = QString::fromUtf8(c.alan);
        hazirla(t.db(), alan, "DegerInt", c.stored);
        // For example, stored "4" with default 3 returns 4 and keeps "4", while stored "-33" with
        // default 10 returns 10 and rewrites the row to "10".
        EXPECT_EQ(AyarOkuInt(t.db(), alan, c.def), c.returned) << c.alan;
        EXPECT_EQ(satirlar(t.db(), alan, "DegerInt"), QStringList{QString::fromUtf8(c.after)}) << c.alan;
    }
}

TEST(GenelAyarlar, StatementFailuresPropagate) {
    TestDatabase t(TestDatabase::Empty); // no genel_ayarlar table
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    // Failures surface as exceptions, not as the default value.
    EXPECT_THROW(AyarOkuSTR(t.db(), QStringLiteral("MolaTakipSunucu"), QStringLiteral("h")), SqlFailure);
    EXPECT_THROW(AyarOkuInt(t.db(), QStringLiteral("MolaTakipEkSure"), 10), SqlFailure);
}
