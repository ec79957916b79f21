/*
 * Runs three things against a test database: the Warden upgrade (Guncelle), the repair (TamirEt)
 * and the Gatekeeper upgrade (v_Update). Afterwards it compares what information_schema reports:
 * which tables and columns exist, in what order, with which types and defaults. It also compares
 * which SchemaReport entries each run returned. Each test gets its database through the fixture's
 * open, and a second call to open replaces the first database, so a test can start over midway.
 * Report descriptions are matched as exact Turkish text, so rewording them in the upgrade code
 * changes these expectations.
 */
#include "TestDatabase.h"

#include "core/GenelAyarlar.h"
#include "core/ProgramFolder.h"
#include "core/Schema.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Lists a table's column names in ordinal order within the current database. A failed query
// returns an empty list instead of failing the test, and a missing table also yields an empty
// list.
QStringList columnsOf(const Db& db, const QString& table) {
    QSqlQuery q = db.query();
    QStringList out;
    if (!db.exec(q, QStringLiteral("select COLUMN_NAME from information_schema.COLUMNS where TABLE_SCHEMA = "
                                   "database() and TABLE_NAME = ? order by ORDINAL_POSITION"),
                 {table}))
        return out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

// Every column of every table, with type and default: a second run must leave it as it was.
QStringList layout(const Db& db) {
    // Each row becomes "table.column type default". A null default converts to an empty string, so
    // two snapshots taken before and after a run can be compared line by line.
    QSqlQuery q = db.query();
    QStringList out;
    db.exec(q, QStringLiteral("select TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, COLUMN_DEFAULT from "
                              "information_schema.COLUMNS where TABLE_SCHEMA = database() "
                              "order by TABLE_NAME, ORDINAL_POSITION"));
    while (q.next())
        out << QStringLiteral("%1.%2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                 q.value(3).toString());
    return out;
}

// Flattens a report to its descriptions and appends " (failed)" to steps whose ok is false. This
// lets an expected list state both the text and the outcome.
QStringList descriptions(const SchemaReport& r) {
    QStringList out;
    for (const SchemaChange& c : r) out << c.description + (c.ok ? QString() : QStringLiteral(" (failed)"));
    return out;
}

// Turns a space-separated literal into a list. SkipEmptyParts drops the empty strings that doubled
// spaces would otherwise add as blank column names.
QStringList split(const char* spaceSeparated) {
    return QString::fromLatin1(spaceSeparated).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The tables Warden creates, with their columns in order after a full upgrade (occupancy off).
const std::vector<std::pair<const char*, const char*>> kWardenTables = {
    {"access_cihazlar", "id CihazNo CihazNoSTR Adi CihazTipi BaglantiTipi MakineNo SeriPortNo Baudrate IpAdres IPPort "
                        "Parola GirisCikisDurum Durum Secim KapiGrupID Yasakla SiraNo CihazID TransferDurumu Aciklama "
                        "Protokol KayitIsareti"},
    {"access_gun_detay", "id GunID Basla Bitis Adet"},
    {"access_gunler", "id adi"},
    {"access_hareket_logs", "ID KartNo Isim Tarih Saat Cihaz GecisDurum DurumMesaj KapiID GCDurum GecisTipi CevrimdisiNo KararNo"},
    {"access_hareketler", "id PersonelID Tarih Saat ElleGiris GirisIzin CihazID KapiID Mesaj GirisCikisDurum GunPlanID "
                          "GirisPlanTip GirisPlanID GecisTip CevrimdisiNo KararNo"},
    {"access_kapi_gruplari", "id KapiAdi Antipassback"},
    {"access_kapi_yetkileri", "id CihazNo TamYetkili GrupID GrupTipi ParmakYetki KartYetki SifreYetki Pazartesi Sali "
                              "Carsamba Persembe Cuma Cumartesi Pazar NoAntiPassBack"},
    {"access_ozel_izinler", "id PersonelID Tarihinden Tarihine BaslaSaat BitisSaat CihazId ParmakYetki Kartyetki "
                            "Sifreyetki Adet"},
    {"ziyaretci_gecisyetkileri", "id ZiyaretID CihazNo IzinDurum BaslaSaat BitisSaat HerZamanIzin"},
    {"kartlar", "id KartNo Durum ZiyaretID"},
    {"ziyaretci_hareket", "id ZiyaretID KartNo Tarih Saat ElleMudahale IzinDurum CihazNo KapiID Mesaj GirisCikis CevrimdisiNo KararNo"},
    {"ziyaretler", "id KartNo Basla Bitis KartIade Aciklama CikisDurum ZiyaretciAdi KimlikNo PlakaNo ZiyaretciFirma "
                   "Telefon ZiyaretciSayisi ZiyaretEdilen ZiyaretEdilenFirma ZiyaretEdilenDepartman"},
    {"access_transfer", "id KartNo Tarih Saat CihazNo GCDurum NedenKodu HataNo KaynakNo"},
    {"mola_gunluk_mola", "id PlanID Basla Bitis"},
    {"mola_gunluk_plan_ayrintilar", "id PlanID HesapTipi Basla Bitis Sure Adet"},
    {"mola_gunluk_planlar", "id Adi GunDonum"},
    {"mola_kapi_yetkileri", "id KapiID TamYetkili GrupID GrupTipi"},
    {"mola_planlari", "id GrupTipi GrupID Tarih Pazartesi Sali Carsamba Persembe Cuma Cumartesi Pazar HerZamanGec"},
};

// Holds the database in a unique_ptr so open can replace it within one test. db() and run
// dereference it, so open must come first.
class SchemaTest : public ::testing::Test {
protected:
    // An ASSERT inside a void helper only returns from the helper. Callers therefore wrap open in
    // ASSERT_NO_FATAL_FAILURE to stop the test when the database is not usable.
    void open(TestDatabase::Content content = TestDatabase::SharedTables) {
        t = std::make_unique<TestDatabase>(content);
        ASSERT_TRUE(t->ok()) << t->error().toStdString();
    }
    const Db& db() { return t->db(); }
    // Records a non-fatal failure carrying the server error and the statement, and still returns
    // the outcome so a caller can ASSERT on it.
    bool run(const QString& sql) {
        QString e;
        const bool ok = t->db().run(sql, {}, &e);
        EXPECT_TRUE(ok) << e.toStdString() << " in " << sql.toStdString();
        return ok;
    }
    std::unique_ptr<TestDatabase> t;
};

} // namespace

// Both flags are false: no repair first and occupancy off. kWardenTables holds 18 tables, and with
// the two the inline comment names that makes 20.
TEST_F(SchemaTest, UpgradeOfSharedTablesCreatesEveryTableWithItsColumns) {
    ASSERT_NO_FATAL_FAILURE(open());
    const SchemaReport first = Guncelle(db(), false, false);
    EXPECT_TRUE(allOk(first)) << descriptions(first).join(QLatin1Char('\n')).toStdString();
    int created = 0;
    // Each description ending in " tablosu oluşturuldu" adds 1, because the bool converts to 0 or
    // 1.
    for (const SchemaChange& c : first) created += c.description.endsWith(QStringLiteral(" tablosu oluşturuldu"));
    EXPECT_EQ(created, 20);   // with the audit table islem_kayitlari and the claims is_kilitleri

    for (const auto& [table, columns] : kWardenTables)
        EXPECT_EQ(columnsOf(db(), QString::fromLatin1(table)), split(columns)) << table;
    // An upgrade from scratch ends with the column named Tarihinden, so the older name Tarih must
    // not remain.
    EXPECT_FALSE(columnsOf(db(), QStringLiteral("access_ozel_izinler")).contains(QStringLiteral("Tarih")));
    // The permission flags are added as columns to yetki_program, which the upgrade expects to
    // find already present. The engine check then counts tables whose ENGINE differs from
    // TestDatabase::engine() and expects none.
    for (const char* flag : {"AccessCihazAyarlari", "AccessYetkilendirme", "MolaYetkilendirme", "ZiyaretciTakip",
                             "Iceridekiler", "IslemKayitlari"})
        EXPECT_TRUE(kolonVarMi(db(), QStringLiteral("yetki_program"), QString::fromLatin1(flag))) << flag;

    // Every table on the engine of the shared tables (MyISAM unless the tests run on InnoDB).
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from information_schema.TABLES where TABLE_SCHEMA = "
                                         "database() and ENGINE <> ?"), {TestDatabase::engine()})
                  .toInt(),
              0);
}

TEST_F(SchemaTest, CreatedColumnsKeepTheirTypesAndDefaults) {
    ASSERT_NO_FATAL_FAILURE(open());
    // The third argument is true, so the occupancy column DoluMu exists to be checked.
    Guncelle(db(), false, true);
    struct Case {
        const char* table;
        const char* column;
        const char* type;
        const char* def;  // COLUMN_DEFAULT as the server reports it
    };
    // Types are compared as the server prints COLUMN_TYPE. Defaults are compared as it prints
    // COLUMN_DEFAULT: quoted for strings, times and dates, and bare for numbers, including the
    // signed -5 of ZiyaretID. The query's ifnull maps a missing default to the text NULL.
    const Case cases[] = {
        {"access_cihazlar", "IpAdres", "char(20)", "'192.168.1.201'"},
        {"access_cihazlar", "IPPort", "int(11) unsigned", "5005"},
        {"access_cihazlar", "CihazNoSTR", "char(5)", "'1'"},
        {"access_cihazlar", "Baudrate", "int(11) unsigned", "115200"},
        {"access_ozel_izinler", "Tarihinden", "date", "'0000-00-00'"},
        {"access_ozel_izinler", "CihazId", "tinyint(4)", "NULL"},
        {"access_ozel_izinler", "BitisSaat", "time", "'23:59:00'"},
        {"access_hareketler", "GecisTip", "tinyint(4)", "2"},
        {"access_hareketler", "CevrimdisiNo", "varchar(48)", "NULL"},
        {"access_hareket_logs", "KararNo", "varchar(40)", "NULL"},
        {"access_kapi_gruplari", "DoluMu", "tinyint(4)", "0"},
        {"ziyaretci_gecisyetkileri", "ZiyaretID", "int(11)", "-5"},
        {"ziyaretci_gecisyetkileri", "BitisSaat", "time", "'23:59:59'"},
        {"ziyaretler", "Basla", "datetime", "'0000-00-00 00:00:00'"},
        {"mola_planlari", "GrupTipi", "tinyint(4)", "3"},
        {"access_transfer", "NedenKodu", "char(5)", "'0'"},
        {"yetki_program", "ZiyaretciTakip", "tinyint(4)", "0"},
    };
    for (const Case& c : cases) {
        QSqlQuery q = t->db().query();
        ASSERT_TRUE(t->db().exec(q, QStringLiteral("select COLUMN_TYPE, ifnull(COLUMN_DEFAULT, 'NULL') from "
                                                   "information_schema.COLUMNS where TABLE_SCHEMA = database() "
                                                   "and TABLE_NAME = ? and COLUMN_NAME = ?"),
                                 {QString::fromLatin1(c.table), QString::fromLatin1(c.column)}));
        // ASSERT stops this case at a missing column rather than reading values from a row that
        // does not exist.
        ASSERT_TRUE(q.next()) << c.table << "." << c.column;
        EXPECT_EQ(q.value(0).toString().toStdString(), c.type) << c.table << "." << c.column;
        EXPECT_EQ(q.value(1).toString().toStdString(), c.def) << c.table << "." << c.column;
    }
    // The special permission's terminal column is a signed tinyint: terminal 128 does not fit.
    EXPECT_FALSE(t->db().run(QStringLiteral("insert into access_ozel_izinler (PersonelID, CihazId) values (1, 128)")));
    // A signed tinyint holds -128 to 127, so 128 must be refused rather than stored as a clipped
    // value, while 127 is stored.
    EXPECT_TRUE(t->db().run(QStringLiteral("insert into access_ozel_izinler (PersonelID, CihazId) values (1, 127)")));
}

// The first run turns occupancy on so every optional column exists. Two further runs, with
// occupancy on and then off, must both report nothing. This shows that switching occupancy off
// drops neither DolulukKontrol nor DoluMu, and the full column layout must match the snapshot.
TEST_F(SchemaTest, SecondRunChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(open());
    Guncelle(db(), false, true);
    const QStringList before = layout(db());
    for (bool doluluk : {true, false}) {
        const SchemaReport again = Guncelle(db(), false, doluluk);
        EXPECT_TRUE(again.isEmpty()) << descriptions(again).join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(layout(db()), before);
}

// With occupancy off, access_kapi_gruplari keeps its three columns. Turning it on adds exactly
// DolulukKontrol and DoluMu, in that order, after the existing columns.
TEST_F(SchemaTest, OccupancyColumnsFollowTheSetting) {
    ASSERT_NO_FATAL_FAILURE(open());
    Guncelle(db(), false, false);
    EXPECT_EQ(columnsOf(db(), QStringLiteral("access_kapi_gruplari")), split("id KapiAdi Antipassback"));

    const SchemaReport on = Guncelle(db(), false, true);
    EXPECT_EQ(descriptions(on), QStringList({QStringLiteral("access_kapi_gruplari.DolulukKontrol sütunu eklendi"),
                                             QStringLiteral("access_kapi_gruplari.DoluMu sütunu eklendi")}));
    EXPECT_EQ(columnsOf(db(), QStringLiteral("access_kapi_gruplari")),
              split("id KapiAdi Antipassback DolulukKontrol DoluMu"));
}

// Each case opens a new database and, unless the table is meant to be missing, creates an earlier
// shape of access_ozel_izinler and stores one row. It then runs the upgrade and keeps only the
// report lines about that table. Every shape must end with the same eleven columns.
TEST_F(SchemaTest, SpecialPermissionDatesAreUpgradedFromEveryEarlierShape) {
    struct Case {
        const char* name;
        const char* createSql;  // earlier shape of the table; empty: missing
        QStringList expected;   // changes the upgrade reports for this table
    };
    const Case cases[] = {
        {"missing", "",
         {QStringLiteral("access_ozel_izinler tablosu oluşturuldu"),
          QStringLiteral("access_ozel_izinler.Tarih sütununun adı Tarihinden oldu"),
          QStringLiteral("access_ozel_izinler.Tarihine sütunu eklendi")}},
        {"oldest, with Tarih",
         "create table access_ozel_izinler (id int unsigned not null auto_increment primary key, PersonelID int "
         "unsigned not null default 0, Tarih date not null default '0000-00-00', BaslaSaat time default '00:00:00', "
         "BitisSaat time default '23:59:00', CihazId tinyint default null, ParmakYetki tinyint(2) default 1, "
         "Kartyetki tinyint(2) default 1, Sifreyetki tinyint(2) default 1, Adet tinyint default 0) engine=MyISAM",
         {QStringLiteral("access_ozel_izinler.Tarih sütununun adı Tarihinden oldu"),
          QStringLiteral("access_ozel_izinler.Tarihine sütunu eklendi")}},
        {"Tarihinden without Tarihine",
         "create table access_ozel_izinler (id int unsigned not null auto_increment primary key, PersonelID int "
         "unsigned not null default 0, Tarihinden date not null default '0000-00-00', BaslaSaat time default "
         "'00:00:00', BitisSaat time default '23:59:00', CihazId tinyint default null, ParmakYetki tinyint(2) "
         "default 1, Kartyetki tinyint(2) default 1, Sifreyetki tinyint(2) default 1, Adet tinyint default 0) "
         "engine=MyISAM",
         {QStringLiteral("access_ozel_izinler.Tarihine sütunu eklendi")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open());
        const bool existing = *c.createSql != 0;
        if (existing) {
            run(QString::fromLatin1(c.createSql));
            // Index 2 is the third column, which is Tarih or Tarihinden depending on the shape, so
            // one insert statement serves both existing shapes.
            const QString first = columnsOf(db(), QStringLiteral("access_ozel_izinler"))[2];
            run(QStringLiteral("insert into access_ozel_izinler (PersonelID, %1) values (7, '2020-01-05')").arg(first));
        }
        QStringList changes;
        // Only this table's changes are compared. The creation lines for the other tables would
        // differ between the missing case and the existing ones.
        for (const QString& d : descriptions(Guncelle(db(), false, false)))
            if (d.contains(QStringLiteral("access_ozel_izinler"))) changes << d;
        EXPECT_EQ(changes, c.expected);
        EXPECT_EQ(columnsOf(db(), QStringLiteral("access_ozel_izinler")),
                  split("id PersonelID Tarihinden Tarihine BaslaSaat BitisSaat CihazId ParmakYetki Kartyetki "
                        "Sifreyetki Adet"));
        if (existing) {  // the first day survives the rename
            EXPECT_EQ(db().scalar(QStringLiteral("select Tarihinden from access_ozel_izinler where PersonelID = 7"))
                          .toDate(),
                      QDate(2020, 1, 5));
        }
    }
}

// On an Empty database the repair reports nothing. Over the shared tables it returns a single
// entry counting every table: with 33 tables, the text is "33 tablo onarıldı".
TEST_F(SchemaTest, RepairRunsOverEveryTableAndNothingOnAnEmptyDatabase) {
    ASSERT_NO_FATAL_FAILURE(open(TestDatabase::Empty));
    EXPECT_TRUE(TamirEt(db()).isEmpty());

    ASSERT_NO_FATAL_FAILURE(open());
    const int tables = db().scalar(QStringLiteral("select count(*) from information_schema.TABLES where "
                                                  "TABLE_SCHEMA = database()"))
                           .toInt();
    const SchemaReport r = TamirEt(db());
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].description, QStringLiteral("%1 tablo onarıldı").arg(tables));

    // Asked for by the upgrade, the repair comes first and the creation steps still follow.
    const SchemaReport upgrade = Guncelle(db(), true, false);
    // With the repair flag set, the repair entry comes first, and creating access_cihazlar is the
    // first upgrade step after it.
    ASSERT_GT(upgrade.size(), 1);
    EXPECT_TRUE(upgrade[0].description.endsWith(QStringLiteral(" tablo onarıldı")));
    EXPECT_EQ(upgrade[1].description, QStringLiteral("access_cihazlar tablosu oluşturuldu"));
}

// On an Empty database, Guncelle throws SqlFailure. The message is searched for yetki_program
// without regard to case.
TEST_F(SchemaTest, UpgradeStopsWithTheServerErrorWhenASharedTableIsMissing) {
    ASSERT_NO_FATAL_FAILURE(open(TestDatabase::Empty));
    try {
        Guncelle(db(), false, false);
        FAIL() << "expected SqlFailure";
    } catch (const SqlFailure& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("yetki_program"), 0, Qt::CaseInsensitive), -1)
            << e.what();
    }
    // The Gatekeeper form of the tests answers "missing" instead.
    EXPECT_FALSE(kolonVarMi(db(), QStringLiteral("yetki_program"), QStringLiteral("id"), TestFailure::AnswerFalse));
    EXPECT_TRUE(tabloVarMi(db(), QStringLiteral("ACCESS_CIHAZLAR")));  // names compare in upper case
    // access_cihazlar exists although Guncelle threw, so steps finished before yetki_program was
    // reached are not undone. Column names also match regardless of case: cihaznostr finds
    // CihazNoSTR.
    EXPECT_TRUE(kolonVarMi(db(), QStringLiteral("access_cihazlar"), QStringLiteral("cihaznostr")));
}

// The global program folder points at a scratch folder so that any log written by failed
// statements lands there.
TEST_F(SchemaTest, GatekeeperStepsAddItsTablesAndTheTwoColumns) {
    QTemporaryDir folder;  // failed statements are logged to Log.ini there
    ProgramFolder::set(folder.path());
    ASSERT_NO_FATAL_FAILURE(open());
    // Earlier shapes of the two tables whose columns Gatekeeper adds.
    run(QStringLiteral("create table mola_planlari (id int unsigned not null auto_increment primary key, GrupID int "
                       "unsigned not null default 0, Tarih date not null default '0000-00-00') engine=MyISAM"));
    run(QStringLiteral("create table access_kapi_yetkileri (id int unsigned not null auto_increment primary key, "
                       "CihazNo int not null default 1) engine=MyISAM"));

    // v_Update creates its three tables and adds GrupTipi and NoAntiPassBack only where they are
    // missing. GrupTipi lands right after id rather than at the end, as the expected column list
    // shows.
    const SchemaReport r = v_Update(db());
    EXPECT_EQ(descriptions(r), QStringList({QStringLiteral("hareketlogs tablosu oluşturuldu"),
                                            QStringLiteral("access_tetik tablosu oluşturuldu"),
                                            QStringLiteral("gatekeeper_durum tablosu oluşturuldu"),
                                            QStringLiteral("mola_planlari.GrupTipi sütunu eklendi"),
                                            QStringLiteral("access_kapi_yetkileri.NoAntiPassBack sütunu eklendi")}));
    EXPECT_EQ(columnsOf(db(), QStringLiteral("mola_planlari")), split("id GrupTipi GrupID Tarih"));
    EXPECT_EQ(columnsOf(db(), QStringLiteral("hareketlogs")),
              split("id cihazno kartno gecis_tip yil ay gun saat dakika saniye"));
    EXPECT_EQ(columnsOf(db(), QStringLiteral("access_tetik")), split("id Zaman CihazNo"));
    // A second run over the same database reports nothing.
    EXPECT_TRUE(v_Update(db()).isEmpty());

    // Without Warden's tables the column steps fail quietly; nothing is thrown.
    ASSERT_NO_FATAL_FAILURE(open());
    // Neither mola_planlari nor access_kapi_yetkileri exists here. The two column steps are
    // therefore reported with ok false instead of throwing, and the table creations before them
    // still succeed.
    const SchemaReport bare = v_Update(db());
    EXPECT_EQ(descriptions(bare),
              QStringList({QStringLiteral("hareketlogs tablosu oluşturuldu"), QStringLiteral("access_tetik tablosu oluşturuldu"),
                           QStringLiteral("gatekeeper_durum tablosu oluşturuldu"),
                           QStringLiteral("mola_planlari.GrupTipi sütunu eklendi (failed)"),
                           QStringLiteral("access_kapi_yetkileri.NoAntiPassBack sütunu eklendi (failed)")}));
    // Clears the global folder so later tests do not write logs into a folder that this test's
    // QTemporaryDir removes.
    ProgramFolder::set(QString());
}

// Checks the shared tables exactly as open creates them, with no upgrade run.
TEST_F(SchemaTest, SharedTablesTakeRowsThatNameOnlySomeColumns) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Every column but the auto-increment key is nullable or has a default, every name is lower case.
    QSqlQuery q = t->db().query();
    // Lists every NOT NULL column that has no default and is not auto_increment. Any such column
    // could make an insert that omits it fail, so the list must be empty.
    ASSERT_TRUE(t->db().exec(q, QStringLiteral("select concat(TABLE_NAME, '.', COLUMN_NAME) from information_schema.COLUMNS "
                                               "where TABLE_SCHEMA = database() and IS_NULLABLE = 'NO' and "
                                               "COLUMN_DEFAULT is null and EXTRA not like '%auto_increment%'")));
    QStringList strict;
    while (q.next()) strict << q.value(0).toString();
    EXPECT_TRUE(strict.isEmpty()) << strict.join(QStringLiteral(", ")).toStdString();
    // binary makes the comparison case-sensitive, so a single upper-case letter in any table name
    // is counted.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from information_schema.TABLES where TABLE_SCHEMA = "
                                         "database() and binary TABLE_NAME <> binary lower(TABLE_NAME)"))
                  .toInt(),
              0);

    // A writer naming a single column succeeds in every shared table.
    QSqlQuery tables = t->db().query();
    ASSERT_TRUE(t->db().exec(tables, QStringLiteral("select TABLE_NAME, COLUMN_NAME from information_schema.COLUMNS "
                                                    "where TABLE_SCHEMA = database() and ORDINAL_POSITION = 2")));
    int checked = 0;
    while (tables.next()) {
        const QString table = tables.value(0).toString(), column = tables.value(1).toString();
        // "values (default)" stores the named column's default, and every other column also falls
        // back to its own default or null.
        EXPECT_TRUE(run(QStringLiteral("insert into `%1` (`%2`) values (default)").arg(table, column))) << table.toStdString();
        ++checked;
    }
    // Only tables with a second column appear in the loop, and 33 is how many of those the shared
    // tables hold.
    EXPECT_EQ(checked, 33);
}

// A database that lost tables (a restore cut short): neither upgrade puts empty tables in their
// place; Warden's stops with a message that says how to recover, Gatekeeper's reports it.
TEST_F(SchemaTest, NoEmptyTablesOverADatabaseThatLostItsKeyTables) {
    // Starts from tables that have already been upgraded, then drops access_hareketler and
    // kullanicilar to stand for a database that lost them.
    ASSERT_NO_FATAL_FAILURE(open(TestDatabase::SharedTablesUpgraded));
    ASSERT_TRUE(run(QStringLiteral("drop table access_hareketler")));
    ASSERT_TRUE(run(QStringLiteral("drop table kullanicilar")));
    try {
        Guncelle(db(), false, false);
        FAIL() << "expected SqlFailure";
    } catch (const SqlFailure& e) {
        const QString m = QString::fromUtf8(e.what());
        // The message must name the missing kullanicilar table and mention _gerial.dat.
        EXPECT_TRUE(m.contains(QStringLiteral("kullanicilar tablosu yok"))) << e.what();
        EXPECT_TRUE(m.contains(QStringLiteral("_gerial.dat"))) << e.what();
    }
    // Gatekeeper's upgrade returns one failed entry instead of throwing. It creates none of its
    // tables, which is why hareketlogs, normally created, is absent as well.
    const SchemaReport g = v_Update(db());
    ASSERT_EQ(g.size(), 1);
    EXPECT_FALSE(g[0].ok);
    EXPECT_FALSE(tabloVarMi(db(), QStringLiteral("access_hareketler")));
    EXPECT_FALSE(tabloVarMi(db(), QStringLiteral("kullanicilar")));
    EXPECT_FALSE(tabloVarMi(db(), QStringLiteral("hareketlogs")));
}
