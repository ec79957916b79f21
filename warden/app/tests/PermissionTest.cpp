// Program permission levels and group permission resolution on small fixtures.
#include "CoreApp.h"
#include "Db.h"
#include "GirisDurumu.h"
#include "GrupYetkileri.h"
#include "Komutlar.h"
#include "ProgramYetkileri.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class PermissionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureCoreApp(); }
    void SetUp() override {
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        // Levels: 1 partial (two flags), 2 full with every flag column 0.
        run("insert into yetki_program (id, YetkiAdi, TamYetkili, PersonelTanimlari, KullaniciTanimlari, "
            "SirketTanimlari)"
            " values (1, 'Kısıtlı', 0, 1, 0, 2), (2, 'Tam', 1, 0, 0, 0)");
        // Group levels: 10 sees, 11 does not, 12 full although its PersonelGor is 0.
        run("insert into yetki_personel (id, YetkiAdi, TamYetkili, PersonelGor, UcretGor) values "
            "(10, 'Görür', 0, 1, 0), (11, 'Görmez', 0, 0, 1), (12, 'Tam', 1, 0, 0)");
        run("insert into departmanlar (id, Adi) values (2, 'Üretim'), (5, 'Depo'), (7, 'Muhasebe'), (9, "
            "'Satış')");
        run("insert into personel (id, KartNo, Adi, Soyadi, Departman) values "
            "(1, '100', 'Ali', 'Kaya', 2), (2, '101', 'Ayşe', 'Demir', 5), (3, '102', 'Veli', 'Şahin', 7), "
            "(4, '103', 'Can', 'Işık', 9), (5, '104', 'Ece', 'Ilgaz', 2)");
        run("insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values "
            "(50, 2, 2, 10), (50, 2, 5, 12), (50, 2, 7, 11), (50, 3, 9, 10)");
    }
    void run(const char* sql) {
        QString e;
        ASSERT_TRUE(tdb.db().run(QString::fromUtf8(sql), {}, &e)) << e.toStdString();
    }
    QList<int> personelOf(const QString& sorgu) {
        QList<int> ids;
        QSqlQuery q = tdb.db().query();
        EXPECT_TRUE(tdb.db().exec(q, sorgu));
        while (q.next())
            ids << q.value(QStringLiteral("id")).toInt();
        return ids;
    }
    TestDatabase tdb;
};

TEST_F(PermissionTest, ProgramLevelsByProgramYetkisi) {
    struct Case {
        const char* programYetkisi;
        bool tam;
        bool personel;  // PersonelTanimlari
        bool kullanici; // KullaniciTanimlari
        bool sirket;    // SirketTanimlari holds 2: not exactly 1, so refused
    };
    const Case cases[] = {
        {"0", true, true, true, true},      {"", true, true, true, true}, // every permission
        {"1", false, true, false, false},                                 // the level's flags
        {"2", true, true, true, true},                                    // TamYetkili wins over its columns
        {"99", false, false, false, false},                               // missing level refuses everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programYetkisi);
        ProgramYetkileri y;
        ASSERT_TRUE(ProgramYetkileriniYukle(tdb.db(), QString::fromUtf8(c.programYetkisi), &y));
        EXPECT_EQ(y.tamYetkili(), c.tam);
        EXPECT_EQ(y.izinVar(QStringLiteral("PersonelTanimlari")), c.personel);
        EXPECT_EQ(y.izinVar(QStringLiteral("KullaniciTanimlari")), c.kullanici);
        EXPECT_EQ(y.izinVar(QStringLiteral("SirketTanimlari")), c.sirket);
        EXPECT_EQ(y.izinVar(QStringLiteral("AccessCihazAyarlari")), c.tam);
    }
}

TEST_F(PermissionTest, MissingLevelRefusesEveryGatedCommand) {
    GirisDurumu g;
    g.girisYapildi = true;
    ASSERT_TRUE(ProgramYetkileriniYukle(tdb.db(), QStringLiteral("99"), &g.program));
    for (const KomutTanimi& k : anaFormKomutlari()) {
        SCOPED_TRACE(k.ad);
        EXPECT_EQ(komutIzinli(g, QLatin1String(k.ad)), !*k.bayrak);
    }
}

TEST_F(PermissionTest, DepartmentsTwoAndFiveVisibleSevenNot) {
    GrupYetkiSonucu s;
    QString e;
    ASSERT_TRUE(GrupYetkileriniCoz(tdb.db(), 50, 2, &s, &e)) << e.toStdString();
    EXPECT_EQ(s.gorunurGruplar, (QList<int>{2, 5}));
    EXPECT_EQ(s.gorunurListe, QStringLiteral("('2','5')"));
    EXPECT_EQ(s.personelSorgusu,
              QStringLiteral("select * from personel where (Departman in ('2','5')) order by kartno"));
    EXPECT_EQ(personelOf(s.personelSorgusu), (QList<int>{1, 2, 5}));

    // One row per department, assigned or not; a full level sets every level column and no TamYetkili.
    ASSERT_EQ(s.tablo.satirlar().size(), 4);
    const IslemYetkiSatiri* tam = s.tablo.grup(5);
    ASSERT_TRUE(tam);
    EXPECT_FALSE(tam->tamYetkili.has_value());
    for (const QString& kolon : seviyeKolonlari())
        EXPECT_EQ(tam->deger(kolon), 1) << kolon.toStdString();
    EXPECT_EQ(s.tablo.grup(2)->tamYetkili, 0);
    EXPECT_TRUE(s.tablo.izinVar(7, QStringLiteral("UcretGor")));
    EXPECT_FALSE(s.tablo.izinVar(7, QStringLiteral("PersonelGor")));
    EXPECT_FALSE(s.tablo.izinVar(9, QStringLiteral("PersonelGor"))); // no assignment for this grouping
}

TEST_F(PermissionTest, NoVisibleGroupSeesNobody) {
    struct Case {
        int kullanici;
        int tip;
    };
    // A user without assignments; the same user by a grouping whose only group has no level row;
    // a grouping outside 1..7.
    for (const Case c : {Case{51, 2}, Case{50, 3}, Case{50, 8}}) {
        SCOPED_TRACE(c.kullanici * 100 + c.tip);
        GrupYetkiSonucu s;
        ASSERT_TRUE(GrupYetkileriniCoz(tdb.db(), c.kullanici, c.tip, &s));
        EXPECT_TRUE(s.gorunurGruplar.isEmpty());
        EXPECT_EQ(s.gorunurListe, QStringLiteral("('')"));
        // Nobody, not even the persons without a group (Bolum/Departman 0).
        EXPECT_TRUE(personelOf(s.personelSorgusu).isEmpty()) << s.personelSorgusu.toStdString();
    }
}

TEST_F(PermissionTest, GroupingTableCoversOneToSeven) {
    const char* kolonlar[] = {"Kurum",     "Departman", "Bolum",        "AltBolum1",
                              "AltBolum2", "AltBolum3", "HesapGrupKodu"};
    for (int tip = 1; tip <= 7; ++tip) {
        const GruplamaTipi* g = gruplamaTipi(tip);
        ASSERT_TRUE(g);
        EXPECT_STREQ(g->personelKolonu, kolonlar[tip - 1]);
        // Every group table exists in the shared schema with its name column.
        QSqlQuery q = tdb.db().query();
        EXPECT_TRUE(tdb.db().exec(
            q,
            QStringLiteral("select id, %1 from %2").arg(QLatin1String(g->adKolonu), QLatin1String(g->tablo))))
            << g->tablo;
    }
    EXPECT_EQ(gruplamaTipi(0), nullptr);
    EXPECT_EQ(gruplamaTipi(8), nullptr);
}

} // namespace
