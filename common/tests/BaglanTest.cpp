/*
 * Tests Baglan and baglantikur against a TestDatabase. Connecting upgrades the schema once and
 * reads the other-code titles and the break-tracking settings from genel_ayarlar. Break settings
 * that are missing are filled from the connection's own parameters and written back, except the
 * password. Failures must return false with a reason in s.hata, and baglantikur must add its
 * tables on a database whose shared tables are already upgraded.
 */
#include "TestDatabase.h"

#include "core/Baglan.h"

#include <gtest/gtest.h>

namespace {

// The column name is spliced into the statement text, while alan is bound as a parameter.
QVariant setting(const Db& db, const char* column, const char* alan) {
    return db.scalar(QStringLiteral("select %1 from genel_ayarlar where Alan = ?").arg(QLatin1String(column)),
                     {QString::fromLatin1(alan)});
}

} // namespace

TEST(Baglan, ConnectsUpgradesAndCreatesTheBreakSettingsFromTheConnection) {
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    Db db;
    BaglanSonucu s;
    ASSERT_TRUE(Baglan(db, t.params(), {}, s)) << s.hata.toStdString();
    EXPECT_FALSE(s.semaDegisiklikleri.isEmpty());
    EXPECT_EQ(s.digerKodBasliklari[0], QStringLiteral("Diğer Kod 1"));
    EXPECT_EQ(s.digerKodBasliklari[2], QStringLiteral("Diğer Kod 3"));

    const DbParams& p = t.params();
    EXPECT_EQ(s.molaTakip.ekSure, 10);
    EXPECT_EQ(s.molaTakip.sunucu, p.host);
    EXPECT_EQ(s.molaTakip.veritabani, p.database);
    EXPECT_EQ(s.molaTakip.kullanici, p.user);
    EXPECT_EQ(s.molaTakip.parola, p.password);
    EXPECT_EQ(s.molaTakip.port, p.port);
    EXPECT_EQ(s.molaTakip.grupTip, 3);
    EXPECT_EQ(setting(db, "DegerSTR", "MolaTakipSunucu").toString(), p.host);
    EXPECT_EQ(setting(db, "DegerInt", "MolaTakipPort").toInt(), p.port);
    // The database password is used, never copied into the shared table.
    EXPECT_TRUE(setting(db, "DegerSTR", "MolaTakipParola").toString().isEmpty());

    // A second connect to the same database reports no schema changes, so the upgrade applies only
    // what is missing.
    BaglanSonucu again;
    ASSERT_TRUE(Baglan(db, t.params(), {}, again)) << again.hata.toStdString();
    EXPECT_TRUE(again.semaDegisiklikleri.isEmpty());
}

// Rows stored before connecting take precedence over the defaults: a title longer than 30
// characters is cut to 30, a blank server falls back to the connection's host, and a stored break
// password and group kind are used as they are.
TEST(Baglan, StoredTitlesAndBreakSettingsWin) {
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    const QString longTitle = QStringLiteral("Çok uzun bir başlık: otuz karakterden fazlası kesilir");
    struct Row {
        const char* alan;
        QVariant str;
        QVariant num;
    };
    const Row rows[] = {
        {"digerkod1basligi", QStringLiteral("Yaka Tipi"), {}},
        {"digerkod2basligi", QString(""), {}},  // an empty row empties the title
        {"digerkod3basligi", longTitle, {}},
        {"MolaTakipEkSure", {}, QVariant()},    // NULL: rewritten with the default
        {"MolaTakipSunucu", QStringLiteral("   "), {}},
        {"MolaTakipParola", QStringLiteral("mola-parola"), {}},
        {"MolaTakipGrupTip", {}, 5},
    };
    // str and num go in as DegerSTR and DegerInt, and an empty QVariant binds as NULL.
    for (const Row& r : rows)
        ASSERT_TRUE(t.db().run(QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR, DegerInt) values (?, ?, ?)"),
                               {QString::fromLatin1(r.alan), r.str, r.num}));

    Db db;
    BaglanSonucu s;
    ASSERT_TRUE(Baglan(db, t.params(), {}, s)) << s.hata.toStdString();
    EXPECT_EQ(s.digerKodBasliklari[0], QStringLiteral("Yaka Tipi"));
    EXPECT_EQ(s.digerKodBasliklari[1], QString());
    EXPECT_EQ(s.digerKodBasliklari[2], longTitle.left(30));
    EXPECT_EQ(s.molaTakip.ekSure, 10);
    EXPECT_EQ(setting(db, "DegerInt", "MolaTakipEkSure").toInt(), 10);
    EXPECT_EQ(s.molaTakip.sunucu, t.params().host);
    EXPECT_EQ(s.molaTakip.parola, QStringLiteral("mola-parola"));
    EXPECT_EQ(s.molaTakip.grupTip, 5);
}

// Each case breaks a different step: the login, the presence of the shared tables, or the standing
// queries. The reason is matched without regard to case.
TEST(Baglan, FailuresReportFalseWithAReason) {
    struct Case {
        const char* name;
        TestDatabase::Content content;
        bool wrongPassword;
        bool queriesFail;
        const char* reasonContains;
    };
    const Case cases[] = {
        {"wrong password", TestDatabase::SharedTables, true, false, "Access denied"},
        {"no shared tables", TestDatabase::Empty, false, false, "yetki_program"},
        {"standing queries fail", TestDatabase::SharedTables, false, true, "sorgu açılamadı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t(c.content);
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        DbParams p = t.params();
        if (c.wrongPassword) p.password = QStringLiteral("yanlış-parola");
        BaglanSecenekleri secenek;
        // sorgulariAc gets a place for the error text; its false return must make Baglan fail with
        // that text.
        if (c.queriesFail)
            secenek.sorgulariAc = [](QString* e) {
                *e = QStringLiteral("sorgu açılamadı");
                return false;
            };
        Db db;
        BaglanSonucu s;
        EXPECT_FALSE(Baglan(db, p, secenek, s));
        EXPECT_NE(s.hata.indexOf(QString::fromUtf8(c.reasonContains), 0, Qt::CaseInsensitive), -1)
            << s.hata.toStdString();
    }
}

TEST(Baglan, GatekeeperConnectAddsItsTables) {
    TestDatabase t(TestDatabase::SharedTablesUpgraded);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    Db db;
    QString error;
    SchemaReport r;
    ASSERT_TRUE(baglantikur(db, t.params(), &error, &r)) << error.toStdString();
    // The report holds three entries here, and the three tables exist afterwards.
    EXPECT_EQ(r.size(), 3);
    EXPECT_TRUE(tabloVarMi(db, QStringLiteral("hareketlogs")));
    EXPECT_TRUE(tabloVarMi(db, QStringLiteral("access_tetik")));
    EXPECT_TRUE(tabloVarMi(db, QStringLiteral("gatekeeper_durum")));

    DbParams wrong = t.params();
    wrong.password = QStringLiteral("yanlış");
    Db other;
    // A wrong password fails and fills error; the report pointer is left out in this call.
    EXPECT_FALSE(baglantikur(other, wrong, &error));
    EXPECT_FALSE(error.isEmpty());
}
