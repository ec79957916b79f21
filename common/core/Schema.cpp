/*
 * Brings a database up to the tables, columns and keys this system uses. Guncelle and v_Update
 * each feed a StepRunner an ordered list of steps that create missing tables, add missing columns
 * and keys, or rename a column, and return a SchemaReport with one entry per statement actually
 * issued. Each step first asks the server (Show tables, Show columns, Show index) and is skipped
 * when its change is already there, so a second run on an up-to-date database issues nothing and
 * reports nothing. Guncelle throws SqlFailure when a test fails or base tables are missing;
 * v_Update turns both into report entries. TamirEt repairs every table, and
 * isKilitleriTablosunuKur creates the lock table by itself.
 */
#include "Schema.h"

#include "Db.h"
#include "EksikVeritabani.h"
#include "GenelAyarlar.h"
#include "QuotedIdentifier.h"
#include "SqlRunner.h"
#include "TabloMotoru.h"

#include <QSqlQuery>
#include <functional>
#include <vector>

namespace {

// The create statements of the tables this system owns. Names are lower case (a Linux server
// compares table names case-sensitively); written for MyISAM, each table is created on the engine
// the database's tables are on (TabloMotoru).
const QString kAccessCihazlar = QStringLiteral(
    "CREATE TABLE access_cihazlar ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " CihazNo int(11) NOT NULL default '1',"
    " Adi char(30) default NULL,"
    " CihazTipi tinyint(4) default '1',"
    " BaglantiTipi tinyint(4) unsigned NOT NULL default '1',"
    " MakineNo tinyint(5) unsigned default '1',"
    " SeriPortNo tinyint(4) unsigned default '1',"
    " Baudrate int(11) unsigned default '115200',"
    " IpAdres char(20) default '192.168.1.201',"
    " IPPort int(11) unsigned default '5005',"
    " Parola char(10) default '0',"
    " GirisCikisDurum tinyint(4) default '1',"
    " Durum tinyint(4) default '0',"
    " Secim tinyint(4) NOT NULL default '1',"
    " KapiGrupID int(11) NOT NULL default '1',"
    " Yasakla tinyint(4) NOT NULL default '0',"
    " PRIMARY KEY (id),"
    " KEY cihazno (CihazNo)"
    ") ENGINE=MyISAM");

const QString kAccessGunDetay = QStringLiteral(
    "CREATE TABLE access_gun_detay ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " GunID int(11) NOT NULL default '0',"
    " Basla time default '00:00:00',"
    " Bitis time default '23:59:00',"
    " Adet int(11) default '0',"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

const QString kAccessGunler = QStringLiteral(
    "CREATE TABLE access_gunler ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " adi char(50) NOT NULL default '',"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

const QString kAccessHareketLogs = QStringLiteral(
    "CREATE TABLE access_hareket_logs ("
    " ID int(11) unsigned NOT NULL auto_increment,"
    " KartNo varchar(15) default NULL,"
    " Isim varchar(30) default NULL,"
    " Tarih date NOT NULL default '0000-00-00',"
    " Saat time default NULL,"
    " Cihaz smallint(6) default '0',"
    " GecisDurum tinyint(4) default '0',"
    " DurumMesaj tinyint(4) default '0',"
    " KapiID smallint(4) default NULL,"
    " GCDurum tinyint(2) default NULL,"
    " GecisTipi tinyint(4) NOT NULL default '0',"
    " PRIMARY KEY (ID)"
    ") ENGINE=MyISAM");

// Key aaa leads with PersonelID and serves lookups of one person's passes; the muster list gets
// its own key led by Tarih from a later step in Guncelle.
const QString kAccessHareketler = QStringLiteral(
    "CREATE TABLE access_hareketler ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " PersonelID int(11) unsigned NOT NULL default '0',"
    " Tarih date NOT NULL default '0000-00-00',"
    " Saat time default NULL,"
    " ElleGiris tinyint(1) default '0',"
    " GirisIzin tinyint(1) default '0',"
    " CihazID int(6) default NULL,"
    " KapiID int(6) default NULL,"
    " Mesaj tinyint(4) default '0',"
    " GirisCikisDurum tinyint(2) default NULL,"
    " GunPlanID smallint(4) default NULL,"
    " GirisPlanTip tinyint(2) default '0',"
    " GirisPlanID int(11) default NULL,"
    " GecisTip tinyint(4) NOT NULL default '2',"
    " PRIMARY KEY (id),"
    " KEY aaa (PersonelID, GirisIzin, GirisCikisDurum, Tarih, Saat)"
    ") ENGINE=MyISAM");

const QString kAccessKapiGruplari = QStringLiteral(
    "CREATE TABLE access_kapi_gruplari ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " KapiAdi char(30) NOT NULL default '',"
    " Antipassback tinyint(4) NOT NULL default '0',"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

const QString kAccessKapiYetkileri = QStringLiteral(
    "CREATE TABLE access_kapi_yetkileri ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " CihazNo int(11) NOT NULL default '1',"
    " TamYetkili tinyint(4) default '1',"
    " GrupID int(11) default NULL,"
    " GrupTipi int(11) default NULL,"
    " ParmakYetki tinyint(2) default '1',"
    " KartYetki tinyint(2) default '1',"
    " SifreYetki tinyint(2) default '1',"
    " Pazartesi int(11) default NULL,"
    " Sali int(11) default NULL,"
    " Carsamba int(11) default NULL,"
    " Persembe int(11) default NULL,"
    " Cuma int(11) default NULL,"
    " Cumartesi int(11) default NULL,"
    " Pazar int(11) default NULL,"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

// Created with Tarih; the following steps rename it to Tarihinden and add Tarihine.
const QString kAccessOzelIzinler = QStringLiteral(
    "CREATE TABLE access_ozel_izinler ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " PersonelID int(11) unsigned NOT NULL default '0',"
    " Tarih date NOT NULL default '0000-00-00',"
    " BaslaSaat time default '00:00:00',"
    " BitisSaat time default '23:59:00',"
    " CihazId tinyint(4) default NULL,"
    " ParmakYetki tinyint(2) default '1',"
    " Kartyetki tinyint(2) default '1',"
    " Sifreyetki tinyint(2) default '1',"
    " Adet tinyint(4) default '0',"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

const QString kZiyaretciGecisYetkileri = QStringLiteral(
    "CREATE TABLE ziyaretci_gecisyetkileri ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " ZiyaretID int(11) NOT NULL default '-5',"
    " CihazNo int(9) default '0',"
    " IzinDurum tinyint(4) default '0',"
    " BaslaSaat time default '00:00:00',"
    " BitisSaat time default '23:59:59',"
    " HerZamanIzin tinyint(4) default '0',"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

// KartNo is unique: the server refuses a second row with the same card number.
const QString kKartlar = QStringLiteral(
    "CREATE TABLE kartlar ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " KartNo varchar(16) NOT NULL default '',"
    " Durum tinyint(4) default '0',"
    " ZiyaretID int(11) default '0',"
    " PRIMARY KEY (id),"
    " UNIQUE KEY kartno (KartNo)"
    ") ENGINE=MyISAM");

const QString kZiyaretciHareket = QStringLiteral(
    "CREATE TABLE ziyaretci_hareket ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " ZiyaretID int(11) default '0',"
    " KartNo varchar(20) default NULL,"
    " Tarih date NOT NULL default '0000-00-00',"
    " Saat time default NULL,"
    " ElleMudahale tinyint(1) default '0',"
    " IzinDurum tinyint(1) default '0',"
    " CihazNo smallint(6) default NULL,"
    " KapiID smallint(6) default NULL,"
    " Mesaj tinyint(4) default '0',"
    " GirisCikis tinyint(2) default NULL,"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

const QString kZiyaretler = QStringLiteral(
    "CREATE TABLE ziyaretler ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " KartNo varchar(16) default NULL,"
    " Basla datetime default '0000-00-00 00:00:00',"
    " Bitis datetime default NULL,"
    " KartIade tinyint(4) default '0',"
    " Aciklama blob,"
    " CikisDurum tinyint(4) default '0',"
    " ZiyaretciAdi varchar(30) default NULL,"
    " KimlikNo varchar(20) default NULL,"
    " PlakaNo varchar(15) default NULL,"
    " ZiyaretciFirma varchar(30) default NULL,"
    " Telefon varchar(15) default NULL,"
    " ZiyaretciSayisi tinyint(4) default '0',"
    " ZiyaretEdilen int(11) default '0',"
    " ZiyaretEdilenFirma int(11) default '0',"
    " ZiyaretEdilenDepartman int(11) default '0',"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

// The KaynakNo column and its unique key are not in this statement; a later step in Guncelle adds
// them.
const QString kAccessTransfer = QStringLiteral(
    "CREATE TABLE access_transfer ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " KartNo char(20) default NULL,"
    " Tarih char(10) default NULL,"
    " Saat char(10) default NULL,"
    " CihazNo char(10) default NULL,"
    " GCDurum char(5) default NULL,"
    " NedenKodu char(5) default '0',"
    " HataNo tinyint(4) default NULL,"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

// Claims of one worker per terminal and per file (IsKilidi.h): the key is the claim.
const QString kIsKilitleri = QStringLiteral(
    "CREATE TABLE is_kilitleri ("
    " Kaynak varchar(250) NOT NULL,"
    " Anahtar varchar(40) NOT NULL,"
    " Program varchar(30) default NULL,"
    " Bilgisayar varchar(64) default NULL,"
    " Surec bigint(20) default '0',"
    " Kullanici varchar(30) default NULL,"
    " Alindi datetime default NULL,"
    " Gecerlilik datetime default NULL,"
    " PRIMARY KEY (Kaynak)"
    ") ENGINE=MyISAM DEFAULT CHARSET=utf8mb4");

// The audit trail (IslemKaydi.h): rows are only added, and pruned by age.
const QString kIslemKayitlari = QStringLiteral(
    "CREATE TABLE islem_kayitlari ("
    " id bigint(20) unsigned NOT NULL auto_increment,"
    " Zaman datetime NOT NULL,"
    " KullaniciID int(11) default '0',"
    " Kullanici varchar(30) default NULL,"
    " Bilgisayar varchar(64) default NULL,"
    " Program varchar(30) default NULL,"
    " Islem varchar(20) NOT NULL default '',"
    " Tablo varchar(64) default NULL,"
    " SatirID varchar(40) default NULL,"
    " PersonelID int(11) default NULL,"
    " Alanlar mediumtext,"
    " Aciklama varchar(255) default NULL,"
    " PRIMARY KEY (id),"
    " KEY zaman (Zaman),"
    " KEY tablo (Tablo, SatirID),"
    " KEY personel (PersonelID)"
    ") ENGINE=MyISAM DEFAULT CHARSET=utf8mb4");

const QString kMolaGunlukMola = QStringLiteral(
    "CREATE TABLE mola_gunluk_mola ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " PlanID int(11) default NULL,"
    " Basla time default NULL,"
    " Bitis time default NULL,"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

const QString kMolaGunlukPlanAyrintilar = QStringLiteral(
    "CREATE TABLE mola_gunluk_plan_ayrintilar ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " PlanID int(11) default NULL,"
    " HesapTipi tinyint(4) default '0',"
    " Basla time default NULL,"
    " Bitis time default NULL,"
    " Sure time default NULL,"
    " Adet int(11) default '0',"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

const QString kMolaGunlukPlanlar = QStringLiteral(
    "CREATE TABLE mola_gunluk_planlar ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " Adi char(30) NOT NULL default '',"
    " GunDonum time default NULL,"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

const QString kMolaKapiYetkileri = QStringLiteral(
    "CREATE TABLE mola_kapi_yetkileri ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " KapiID int(11) NOT NULL default '1',"
    " TamYetkili tinyint(4) default '1',"
    " GrupID int(11) default NULL,"
    " GrupTipi tinyint(4) default NULL,"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

const QString kMolaPlanlari = QStringLiteral(
    "CREATE TABLE mola_planlari ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " GrupTipi tinyint(4) NOT NULL default '3',"
    " GrupID int(11) unsigned NOT NULL default '0',"
    " Tarih date NOT NULL default '0000-00-00',"
    " Pazartesi int(11) default '0',"
    " Sali int(11) default '0',"
    " Carsamba int(11) default '0',"
    " Persembe int(11) default '0',"
    " Cuma int(11) default '0',"
    " Cumartesi int(11) default '0',"
    " Pazar int(11) default '0',"
    " HerZamanGec tinyint(4) default '0',"
    " PRIMARY KEY (id),"
    " KEY tarih (Tarih)"
    ") ENGINE=MyISAM");

const QString kHareketLogs = QStringLiteral(
    "CREATE TABLE hareketlogs ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " cihazno smallint(6) default '0',"
    " kartno varchar(15) default NULL,"
    " gecis_tip tinyint(4) NOT NULL default '0',"
    " yil smallint(8) default '2000',"
    " ay smallint(8) default '1',"
    " gun smallint(8) default '1',"
    " saat smallint(8) default '0',"
    " dakika smallint(8) default '0',"
    " saniye smallint(8) default '0',"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

const QString kAccessTetik = QStringLiteral(
    "CREATE TABLE access_tetik ("
    " id int(11) unsigned NOT NULL auto_increment,"
    " Zaman datetime default NULL,"
    " CihazNo int(9) default '1',"
    " PRIMARY KEY (id)"
    ") ENGINE=MyISAM");

// What each running Gatekeeper panel last said about itself (the web view's "Kapılar"): one row
// per computer and panel, replaced every few seconds while the panel reaches the database.
const QString kGatekeeperDurum = QStringLiteral(
    "CREATE TABLE gatekeeper_durum ("
    " Bilgisayar varchar(64) NOT NULL default '',"
    " Panel varchar(64) NOT NULL default '',"
    " Guncelleme datetime default NULL,"
    " CevrimdisiKarar tinyint(1) NOT NULL default '0',"
    " Cevrimdisi tinyint(1) NOT NULL default '0',"
    " GoruntuYasi int(11) default NULL,"
    " BekleyenKayit int(11) NOT NULL default '0',"
    " PRIMARY KEY (Bilgisayar, Panel)"
    ") ENGINE=MyISAM DEFAULT CHARSET=utf8mb4");

// Shared by Guncelle (steps 30, 31) and v_Update.
const QString kAddMolaGrupTipi =
    QStringLiteral("Alter Table mola_planlari  Add Column GrupTipi tinyint(4) NOT NULL default '3' after id ");
// No position is given, so the column lands after the table's last column.
const QString kAddNoAntiPassBack =
    QStringLiteral("Alter Table access_kapi_yetkileri  Add Column NoAntiPassBack tinyint(4)  default '0'");

// One step: when `needed` holds, `sql` is issued; `done` tells afterwards whether it took effect.
struct Step {
    // Text of the report entry when the step runs.
    QString description;
    // Asked first; false skips the step and leaves no report entry.
    std::function<bool()> needed;
    // Passed unchanged to the runner's run function.
    QString sql;
    // Asked after the statement; its answer becomes the entry's ok, so a statement that had no
    // effect shows as not done.
    std::function<bool()> done;
};

// Runs the statements of the steps through the given runner and records what they did.
class StepRunner {
public:
    // db is held by reference and must outlive the runner; onFailure decides whether a failing
    // existence test throws SqlFailure or answers false, and run issues each statement.
    StepRunner(const Db& db, TestFailure onFailure, std::function<void(const QString&)> run)
        : m_db(db), m_onFailure(onFailure), m_run(std::move(run)) {}

    void table(const QString& name, const QString& createSql) {
        // The engine is read at most once, on the first table found missing, and kept for every
        // later create. While every table so far exists, m_motor stays empty and motorla gets it
        // so, for a step whose test then finds the table and skips it.
        if (!hasTable(name) && m_motor.isEmpty()) m_motor = veritabaniMotoru(m_db);
        // The table is tested in table(), again in needed and, when created, in done: two Show
        // tables queries per existing table, three per created one.
        step({QStringLiteral("%1 tablosu oluşturuldu").arg(name), [=, this] { return !hasTable(name); },
              motorla(createSql, m_motor), [=, this] { return hasTable(name); }});
    }
    void column(const QString& table, const QString& column, const QString& alterSql) {
        step({QStringLiteral("%1.%2 sütunu eklendi").arg(table, column),
              [=, this] { return !hasColumn(table, column); }, alterSql,
              [=, this] { return hasColumn(table, column); }});
    }
    // columns is inserted as the key's column list, e.g. "Tarih, Saat, id".
    void index(const QString& table, const QString& key, const QString& columns) {
        step({QStringLiteral("%1.%2 anahtarı eklendi").arg(table, key), [=, this] { return !hasKey(table, key); },
              QStringLiteral("Alter Table %1 Add Key %2 (%3)").arg(table, key, columns),
              [=, this] { return hasKey(table, key); }});
    }
    void step(const Step& s) {
        // needed comes before anything runs, so a change already present issues no statement and
        // adds no entry.
        if (!s.needed()) return;
        m_run(s.sql);
        // done is asked only after run returns; if run throws, no entry is added and the exception
        // leaves the runner.
        m_report.append({s.description, s.done()});
    }

    bool hasTable(const QString& name) const { return tabloVarMi(m_db, name, m_onFailure); }
    bool hasColumn(const QString& table, const QString& column) const {
        return kolonVarMi(m_db, table, column, m_onFailure);
    }
    bool hasKey(const QString& table, const QString& key) const {
        QSqlQuery q = m_db.query();
        QString error;
        // Show index gives one row per key column, so a key over seven columns appears seven
        // times; the third column (Key_name) is compared without regard to case.
        if (!m_db.exec(q, QStringLiteral("Show index from ") + quotedIdentifier(table), {}, &error)) {
            // Under Throw the failure becomes SqlFailure with the server's text; otherwise the key
            // counts as absent, and index() then tries to add it.
            if (m_onFailure == TestFailure::Throw) throw SqlFailure(error.toStdString());
            return false;
        }
        while (q.next())
            if (q.value(2).toString().compare(key, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    SchemaReport& report() { return m_report; }

private:
    // Borrowed; the runner never opens or closes it.
    const Db& m_db;
    TestFailure m_onFailure;
    std::function<void(const QString&)> m_run;
    // One entry per issued statement, in the order issued.
    SchemaReport m_report;
    QString m_motor;   // the database's engine, read when a table is first missing
};

// Walks the first column of a "Show ..." result for name, compared in upper case.
bool firstColumnHas(const Db& db, const QString& sql, const QString& name, TestFailure onFailure) {
    // Serves both Show tables (table names) and Show columns (column names); comparing in upper
    // case lets the steps ask for "tarih" and find "Tarih".
    QSqlQuery q = db.query();
    QString error;
    if (!db.exec(q, sql, {}, &error)) {
        // Under Throw the failure becomes SqlFailure; under AnswerFalse the name counts as absent.
        if (onFailure == TestFailure::Throw) throw SqlFailure(error.toStdString());
        return false;
    }
    const QString wanted = name.toUpper();
    while (q.next())
        if (q.value(0).toString().toUpper() == wanted) return true;
    return false;
}


} // namespace

// The match ignores case, whatever case the server reports.
bool tabloVarMi(const Db& db, const QString& tablo, TestFailure onFailure) {
    return firstColumnHas(db, QStringLiteral("Show tables"), tablo, onFailure);
}

// A missing table makes Show columns fail, so the answer is false, or SqlFailure under Throw.
bool kolonVarMi(const Db& db, const QString& tablo, const QString& kolon, TestFailure onFailure) {
    return firstColumnHas(db, QStringLiteral("Show columns from ") + quotedIdentifier(tablo), kolon, onFailure);
}

// An empty report, where nothing was needed, counts as all done.
bool allOk(const SchemaReport& report) {
    for (const SchemaChange& c : report)
        if (!c.ok) return false;
    return true;
}

SchemaReport TamirEt(const Db& db) {
    QSqlQuery q = db.query();
    // When Islem's answer for Show Tables is below 1, nothing is repaired and the report is empty.
    if (Islem(db, q, QStringLiteral("Show Tables")) < 1) return {};
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    if (names.isEmpty()) return {};
    QStringList quoted;
    for (const QString& n : names) quoted << quotedIdentifier(n);
    // All tables go into one Repair Table statement, each name backquoted.
    Komut(db, QStringLiteral("Repair Table ") + quoted.join(QStringLiteral(", ")));
    // One entry giving how many tables were listed, e.g. "22 tablo onarıldı"; its ok is set true
    // here.
    return {{QStringLiteral("%1 tablo onarıldı").arg(names.size()), true}};
}

// A fixed list of names, not read from the server.
QStringList sistemTablolari() {
    // The tables of the steps below and of v_Update (keep in step with them).
    return {QStringLiteral("access_cihazlar"), QStringLiteral("access_gun_detay"), QStringLiteral("access_gunler"),
            QStringLiteral("access_hareket_logs"), QStringLiteral("access_hareketler"),
            QStringLiteral("access_kapi_gruplari"), QStringLiteral("access_kapi_yetkileri"),
            QStringLiteral("access_ozel_izinler"), QStringLiteral("ziyaretci_gecisyetkileri"), QStringLiteral("kartlar"),
            QStringLiteral("ziyaretci_hareket"), QStringLiteral("ziyaretler"), QStringLiteral("access_transfer"),
            QStringLiteral("mola_gunluk_mola"), QStringLiteral("mola_gunluk_plan_ayrintilar"),
            QStringLiteral("mola_gunluk_planlar"), QStringLiteral("mola_kapi_yetkileri"), QStringLiteral("mola_planlari"),
            QStringLiteral("islem_kayitlari"), QStringLiteral("is_kilitleri"), QStringLiteral("hareketlogs"),
            QStringLiteral("access_tetik")};
}

// Steps run in the order written, and some depend on earlier ones: Tarihine is placed after the
// column the rename step makes, DoluMu after DolulukKontrol.
SchemaReport Guncelle(const Db& db, bool tamirEt, bool dolulukKontrol) {
    SchemaReport report;
    // Repair comes before the base-table check and every step, and its entry heads the report.
    if (tamirEt) report = TamirEt(db);

    // Never empty tables over a database that lost its data (see EksikVeritabani.h).
    if (const QStringList eksik = eksikTemelTablolar(db); !eksik.isEmpty())
        throw SqlFailure(eksikVeritabaniMesaji(db.params().database, eksik).toStdString());

    // Throw: any failing existence test stops the update with SqlFailure; changes already made
    // stay and no report is returned.
    StepRunner s(db, TestFailure::Throw, [&db](const QString& sql) { Komut(db, sql); });
    s.table(QStringLiteral("access_cihazlar"), kAccessCihazlar);
    s.table(QStringLiteral("access_gun_detay"), kAccessGunDetay);
    s.table(QStringLiteral("access_gunler"), kAccessGunler);
    s.table(QStringLiteral("access_hareket_logs"), kAccessHareketLogs);
    s.table(QStringLiteral("access_hareketler"), kAccessHareketler);
    s.table(QStringLiteral("access_kapi_gruplari"), kAccessKapiGruplari);
    s.table(QStringLiteral("access_kapi_yetkileri"), kAccessKapiYetkileri);
    s.table(QStringLiteral("access_ozel_izinler"), kAccessOzelIzinler);

    const QString ozelIzinler = QStringLiteral("access_ozel_izinler");
    // needed asks for the old name present and the new one absent, so a freshly created
    // access_ozel_izinler (made with Tarih) is renamed as well, and a second run finds Tarihinden
    // and skips. Names are matched in upper case, hence the lower-case spelling.
    s.step({QStringLiteral("access_ozel_izinler.Tarih sütununun adı Tarihinden oldu"),
            [&] { return s.hasColumn(ozelIzinler, QStringLiteral("tarih")) &&
                         !s.hasColumn(ozelIzinler, QStringLiteral("tarihinden")); },
            QStringLiteral("Alter Table access_ozel_izinler Change column Tarih Tarihinden date NOT NULL default "
                           "'0000-00-00' "),
            [&] { return s.hasColumn(ozelIzinler, QStringLiteral("tarihinden")); }});
    // Must follow the rename: the statement places Tarihine after Tarihinden.
    s.column(ozelIzinler, QStringLiteral("Tarihine"),
             QStringLiteral("Alter Table access_ozel_izinler Add column Tarihine date NOT NULL default '0000-00-00'  "
                            "after Tarihinden "));

    // Only when asked for. The server matches AntiPassBack to the Antipassback column regardless
    // of case, and DoluMu must come second since it is placed after DolulukKontrol.
    if (dolulukKontrol) {
        s.column(QStringLiteral("access_kapi_gruplari"), QStringLiteral("DolulukKontrol"),
                 QStringLiteral("Alter Table access_kapi_gruplari  Add column `DolulukKontrol` tinyint(4) NOT NULL "
                                "default '0' after AntiPassBack"));
        s.column(QStringLiteral("access_kapi_gruplari"), QStringLiteral("DoluMu"),
                 QStringLiteral("Alter Table access_kapi_gruplari  Add column `DoluMu` tinyint(4) NOT NULL default "
                                "'0' after DolulukKontrol"));
    }

    s.table(QStringLiteral("ziyaretci_gecisyetkileri"), kZiyaretciGecisYetkileri);
    s.table(QStringLiteral("kartlar"), kKartlar);
    s.table(QStringLiteral("ziyaretci_hareket"), kZiyaretciHareket);
    s.table(QStringLiteral("ziyaretler"), kZiyaretler);

    const QString cihazlar = QStringLiteral("access_cihazlar");
    // Yasakla is already in kAccessCihazlar, so this step issues only for access_cihazlar tables
    // made without it.
    s.column(cihazlar, QStringLiteral("Yasakla"),
             QStringLiteral("Alter Table access_cihazlar Add Column Yasakla tinyint(4) NOT NULL default '0'"));
    s.table(QStringLiteral("access_transfer"), kAccessTransfer);
    // CihazNoSTR goes right after CihazNo; the other columns added to this table go to its end.
    s.column(cihazlar, QStringLiteral("CihazNoSTR"),
             QStringLiteral("Alter Table access_cihazlar Add Column CihazNoSTR char(5) default '1' after CihazNo"));
    s.column(cihazlar, QStringLiteral("SiraNo"),
             QStringLiteral("Alter Table access_cihazlar Add Column SiraNo tinyint(4) default '0'"));
    s.column(cihazlar, QStringLiteral("CihazID"),
             QStringLiteral("Alter Table access_cihazlar Add Column CihazID int(11) default '0'"));
    s.column(cihazlar, QStringLiteral("TransferDurumu"),
             QStringLiteral("Alter Table access_cihazlar Add Column TransferDurumu int(11) unsigned default '0'"));
    s.column(cihazlar, QStringLiteral("Aciklama"),
             QStringLiteral("Alter Table access_cihazlar Add Column Aciklama char(30) default NULL"));
    // The protocol a card or online terminal speaks (0 ours, 1 the terminals' own over TCP, 2 over
    // UDP; rows that were there keep 0), and for terminals that keep no "delivered" flag the mark
    // after the last record stored (empty: nothing collected yet).
    s.column(cihazlar, QStringLiteral("Protokol"),
             QStringLiteral("Alter Table access_cihazlar Add Column Protokol tinyint(4) NOT NULL default '0'"));
    s.column(cihazlar, QStringLiteral("KayitIsareti"),
             QStringLiteral("Alter Table access_cihazlar Add Column KayitIsareti varchar(255) default NULL"));

    s.table(QStringLiteral("mola_gunluk_mola"), kMolaGunlukMola);
    s.table(QStringLiteral("mola_gunluk_plan_ayrintilar"), kMolaGunlukPlanAyrintilar);
    s.table(QStringLiteral("mola_gunluk_planlar"), kMolaGunlukPlanlar);
    s.table(QStringLiteral("mola_kapi_yetkileri"), kMolaKapiYetkileri);
    s.table(QStringLiteral("mola_planlari"), kMolaPlanlari);
    // mola_planlari is created with GrupTipi, so this step issues only for older tables.
    s.column(QStringLiteral("mola_planlari"), QStringLiteral("GrupTipi"), kAddMolaGrupTipi);
    // access_kapi_yetkileri is created without NoAntiPassBack, so this step also issues right
    // after the table is first made.
    s.column(QStringLiteral("access_kapi_yetkileri"), QStringLiteral("NoAntiPassBack"), kAddNoAntiPassBack);

    // Rows written by Gatekeeper from its offline journal carry the journal's key: a report can
    // tell them, and a replay that was interrupted does not write them twice.
    for (const char* tablo : {"access_hareketler", "access_hareket_logs", "ziyaretci_hareket"}) {
        const QString t = QString::fromLatin1(tablo);
        // One statement adds column and key together; done checks only the column.
        s.column(t, QStringLiteral("CevrimdisiNo"),
                 QStringLiteral("Alter Table %1 Add Column CevrimdisiNo varchar(48) default NULL, "
                                "Add Key cevrimdisino (CevrimdisiNo)").arg(t));
    }
    // Every row a decision writes carries the decision's key, unique per table: a decision sent
    // again (its commit's answer was lost, the next node, the journal) is recognised, never doubled.
    for (const char* tablo : {"access_hareketler", "access_hareket_logs", "ziyaretci_hareket"}) {
        const QString t = QString::fromLatin1(tablo);
        // Existing rows get NULL in KararNo; MySQL allows any number of NULLs under a unique key,
        // so old rows do not clash when the key is added.
        s.column(t, QStringLiteral("KararNo"),
                 QStringLiteral("Alter Table %1 Add Column KararNo varchar(40) default NULL, "
                                "Add Unique Key kararno (KararNo)").arg(t));
    }

    // No step here creates yetki_program; these column steps expect it to exist already, and under
    // Throw a failing column test stops the update.
    for (const char* flag : {"AccessCihazAyarlari", "AccessYetkilendirme", "MolaYetkilendirme", "ZiyaretciTakip"}) {
        const QString name = QString::fromLatin1(flag);
        s.column(QStringLiteral("yetki_program"), name,
                 QStringLiteral("Alter Table yetki_program Add Column %1 tinyint(4) default '0'").arg(name));
    }

    // The muster list and the audit trail: their own permissions (0 for every level; the full
    // level allows everything) and the audit table.
    for (const char* flag : {"Iceridekiler", "IslemKayitlari"}) {
        const QString name = QString::fromLatin1(flag);
        s.column(QStringLiteral("yetki_program"), name,
                 QStringLiteral("Alter Table yetki_program Add Column %1 tinyint(4) default '0'").arg(name));
    }
    // Both tables carry an explicit utf8mb4 character set; the others take the database's default.
    s.table(QStringLiteral("islem_kayitlari"), kIslemKayitlari);
    s.table(QStringLiteral("is_kilitleri"), kIsKilitleri);
    // The copy of downloaded records into access_transfer is repeated safely after a killed run:
    // each row copied carries its source's key (the run's mark and the row's id), which can be
    // staged once only.
    s.column(QStringLiteral("cihaz_hareket"), QStringLiteral("AktarimNo"),
             QStringLiteral("Alter Table cihaz_hareket Add Column AktarimNo varchar(40) default NULL"));
    // access_transfer was created earlier in this list; cihaz_hareket, just above, is created by
    // no step here. The unique key refuses a second row with the same KaynakNo while NULLs stay
    // allowed.
    s.column(QStringLiteral("access_transfer"), QStringLiteral("KaynakNo"),
             QStringLiteral("Alter Table access_transfer Add Column KaynakNo varchar(64) default NULL, "
                            "Add Unique Key kaynakno (KaynakNo)"));
    // The muster list reads the passes of a day or two out of years of them, from the key alone
    // (row by row reads of a day's passes cost more than reading the whole table).
    s.index(QStringLiteral("access_hareketler"), QStringLiteral("iceridekiler"),
            QStringLiteral("Tarih, Saat, GirisIzin, PersonelID, KapiID, GirisCikisDurum, id"));
    // Key names belong to their table, so both tables may carry an iceridekiler key; hasKey checks
    // each table's own.
    s.index(QStringLiteral("ziyaretci_hareket"), QStringLiteral("iceridekiler"),
            QStringLiteral("Tarih, Saat, IzinDurum, ZiyaretID, KapiID, GirisCikis, id"));

    // The repair entry, if any, stays first, followed by one entry per issued step.
    report += s.report();
    return report;
}

bool isKilitleriTablosunuKur(const Db& db, QString* hata) {
    QString e;
    // The lock table's create statement becomes CREATE TABLE IF NOT EXISTS, so it can run whether
    // or not the table is there; the replacement depends on that exact text surviving motorla.
    const QString sql = motorla(kIsKilitleri, veritabaniMotoru(db)).replace(
        QStringLiteral("CREATE TABLE is_kilitleri"), QStringLiteral("CREATE TABLE IF NOT EXISTS is_kilitleri"));
    // On failure the server's message goes to hata when it is given.
    if (db.run(sql, {}, &e)) return true;
    if (hata) *hata = e;
    return false;
}

SchemaReport v_Update(const Db& db) {
    // A database that lost its data gets no empty tables (see EksikVeritabani.h); reported as not done.
    try {
        // Missing base tables give one not-done entry naming them, and no step runs.
        if (const QStringList eksik = eksikTemelTablolar(db); !eksik.isEmpty())
            return {{eksikVeritabaniMesaji(db.params().database, eksik), false}};
    } catch (const SqlFailure&) {
        // The steps below answer "missing" for failing tests, as before.
    }
    // AnswerFalse: a failing test makes needed true and done false, so the statement is still
    // issued and the step is reported as not done.
    StepRunner s(db, TestFailure::AnswerFalse, [&db](const QString& sql) { KomutCalistir(db, sql); });
    s.table(QStringLiteral("hareketlogs"), kHareketLogs);
    s.table(QStringLiteral("access_tetik"), kAccessTetik);
    s.table(QStringLiteral("gatekeeper_durum"), kGatekeeperDurum);
    // Same changes as Guncelle's GrupTipi and NoAntiPassBack steps; after Guncelle has run, both
    // are skipped.
    s.column(QStringLiteral("mola_planlari"), QStringLiteral("GrupTipi"), kAddMolaGrupTipi);
    s.column(QStringLiteral("access_kapi_yetkileri"), QStringLiteral("NoAntiPassBack"),
             QStringLiteral("Alter Table access_kapi_yetkileri  Add Column NoAntiPassBack tinyint(4) default '0'"));
    // Only v_Update's own entries; nothing is repaired here.
    return s.report();
}
