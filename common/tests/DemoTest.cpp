/*
 * Loads the demo content on top of the upgraded shared tables and checks, count by count, the
 * facts later code relies on: companies, persons and their card numbers, simulator terminals and
 * door groups, visitor cards, user permissions and a month of passes. It also checks that on each
 * weekday some groups are granted and some refused at the gates, and that a fresh Guncelle
 * afterwards finds nothing to change.
 */
#include "TestDatabase.h"

#include "core/Schema.h"

#include <QDate>
#include <QSqlQuery>
#include <gtest/gtest.h>

// The demo site that scripts/run loads: what later screens, the simulator and the reports rely on.
TEST(Demo, LoadsAfterTheUpgradeAndHoldsTheSite) {
    TestDatabase t(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    const Db& db = t.db();
    // count runs a statement without parameters and gives its first value as an int.
    auto count = [&](const char* sql) { return db.scalar(QString::fromUtf8(sql)).toInt(); };

    struct Expect {
        const char* what;
        const char* sql;
        int value;
    };
    // Several counts compare against curdate() or now(), so the demo's dates must lie relative to
    // the load day for them to hold. The terminals match port 47000 plus their number, so terminal
    // 3 listens on 47003.
    const Expect expectations[] = {
        {"companies", "select count(*) from sirketler", 3},
        {"departments", "select count(*) from departmanlar", 5},
        {"persons", "select count(*) from personel", 60},
        {"six-digit card numbers", "select count(*) from personel where KartNo not regexp '^[0-9]{6}$'", 0},
        {"distinct card numbers", "select count(distinct KartNo) from personel", 60},
        {"leavers", "select count(*) from personel where CikisTarihi < curdate()", 3},
        {"starts next month", "select count(*) from personel where GirisTarihi > last_day(curdate())", 1},
        {"apostrophe", "select count(*) from personel where Soyadi = 'O''Brien'", 1},
        {"Turkish letters", "select count(*) from personel where Adi = 'Şükrü' and Soyadi = 'Kara'", 1},
        {"terminals at the simulator",
         "select count(*) from access_cihazlar where IpAdres = '127.0.0.1' and IPPort = 47000 + CihazNo "
         "and CihazNo between 1 and 6 and Secim = 1",
         6},
        {"door groups", "select count(distinct KapiGrupID) from access_cihazlar", 3},
        {"anti-passback groups", "select count(*) from access_kapi_gruplari where Antipassback = 1", 1},
        {"limited window", "select count(*) from access_gun_detay where Adet > 0", 1},
        {"special permissions", "select count(*) from access_ozel_izinler where Tarihine >= curdate()", 1},
        {"visitor cards", "select count(*) from kartlar", 10},
        {"open visit holding its card",
         "select count(*) from ziyaretler z join kartlar k on k.ZiyaretID = z.id and k.KartNo = z.KartNo "
         "where z.CikisDurum = 0 and z.Basla <= now()",
         1},
        {"admin with every permission",
         "select count(*) from kullanicilar u join yetki_program y on y.id = u.ProgramYetkisi "
         "where u.Adi = 'admin' and y.TamYetkili = 1 and u.GruplaraTamYetkili = 1",
         1},
        {"departments ayse sees",
         "select count(*) from kullanicigrupyetkileri g join yetki_personel y on y.id = g.YetkiID "
         "join kullanicilar u on u.ID = g.KullaniciID where u.Adi = 'ayse' and g.GrupTipi = u.YetkiGruplamaTipi "
         "and y.PersonelGor = 1",
         2},
        {"persons without a weekly plan for their group",
         "select count(*) from personel p where not exists (select 1 from planlar l where l.GrupID = p.HesapGrupKodu)",
         0},
    };
    // e.what labels a failing count, so the message names the fact that broke.
    for (const Expect& e : expectations) EXPECT_EQ(count(e.sql), e.value) << e.what;

    // Every day of the week most departments may pass the main gate and some are refused at the
    // factory, so the demo shows grants and refusals whatever day it runs.
    for (const char* gun : {"Pazartesi", "Sali", "Carsamba", "Persembe", "Cuma", "Cumartesi", "Pazar"}) {
        // The weekday name is spliced in as a column of access_kapi_yetkileri. A group of kind 3
        // may pass when it has full permission or a non-null value in that day's column, and the
        // terminal number is bound.
        const QString izinli = QStringLiteral("select count(distinct GrupID) from access_kapi_yetkileri where CihazNo = ? "
                                              "and GrupTipi = 3 and (TamYetkili = 1 or %1 is not null)")
                                   .arg(QLatin1String(gun));
        // Terminal 1 must let at least three groups through on every day.
        EXPECT_GE(db.scalar(izinli, {1}).toInt(), 3) << gun;
        const int fabrika = db.scalar(izinli, {3}).toInt();
        EXPECT_GE(fabrika, 2) << gun;
        // Staying below the department count means at least one group is refused at terminal 3 on
        // each day.
        EXPECT_LT(fabrika, count("select count(*) from departmanlar")) << gun;
    }

    // A month of attendance: every working day of the last 31 has pass pairs.
    EXPECT_GE(count("select count(distinct Tarih) from hareketler where Tarih >= date_sub(curdate(), interval 31 day)"),
              20);

    // Nobody has a pass pair outside the days of employment.
    EXPECT_EQ(count("select count(*) from hareketler h join personel p on p.id = h.PersonelId where h.Tarih < "
                    "p.GirisTarihi or h.Tarih > ifnull(p.CikisTarihi, '9999-12-31')"),
              0);

    // The demo fits the schema exactly: connecting afterwards changes nothing.
    EXPECT_TRUE(Guncelle(db, false, false).isEmpty());
}
