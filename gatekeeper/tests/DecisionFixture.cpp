/*
 * Prepares each decision test and gives it helpers that write site rows and run decisions. A
 * TestDatabase gets the schema updates either once per suite in s_tdb, which is then emptied by
 * truncating the site tables before every test, or once per test in m_tdb when kendiVeritabani()
 * says so; db() uses whichever exists. SetUp also points the program folder at a temporary
 * directory and installs the fixed clock. The engine is built lazily by motor() from ayarlar, so
 * settings changed before first use need no yeniMotor. TearDown undoes this in reverse: feedback
 * drained, engine gone, clock removed, own database dropped.
 */
#include "DecisionFixture.h"

#include "core/ProgramFolder.h"
#include "core/Schema.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <thread>

// Creates the database with the shared tables and applies the schema through Guncelle and v_Update
// only when it opened; a failed one is still returned so the caller's assertion can print its
// error().
std::unique_ptr<TestDatabase> DecisionFixture::hazirla() {
    auto tdb = std::make_unique<TestDatabase>(TestDatabase::SharedTables);
    if (tdb->ok()) {
        Guncelle(tdb->db(), false, true);
        v_Update(tdb->db());
    }
    return tdb;
}

void DecisionFixture::SetUp() {
    // A suite that overrides kendiVeritabani() gets a fresh database for every test, released
    // again in TearDown.
    if (kendiVeritabani()) {
        m_tdb = hazirla();
        ASSERT_TRUE(m_tdb->ok()) << m_tdb->error().toStdString();
    } else {
        // The shared database is made on the suite's first test and kept until TearDownTestSuite
        // resets s_tdb.
        if (!s_tdb) s_tdb = hazirla();
        ASSERT_TRUE(s_tdb->ok()) << s_tdb->error().toStdString();
        // Truncating the thirteen site tables empties them and, in MySQL, restarts their
        // auto-increment ids, so every test starts from the same empty site. A failed truncate
        // fails the test through sql() but does not stop SetUp.
        for (const char* t : {"personel", "access_cihazlar", "access_kapi_gruplari", "access_kapi_yetkileri",
                              "access_gunler", "access_gun_detay", "access_ozel_izinler", "access_hareketler",
                              "access_hareket_logs", "kartlar", "ziyaretler", "ziyaretci_gecisyetkileri",
                              "ziyaretci_hareket"})
            sql(QStringLiteral("truncate table %1").arg(QString::fromLatin1(t)));
    }
    ASSERT_TRUE(m_klasor.isValid());
    // Log.ini and other program files land in the per-test temporary directory, which logIni()
    // reads back.
    ProgramFolder::set(m_klasor.path());
    // saat is a member, so it is installed here and removed again in TearDown before the fixture
    // goes away.
    Clock::install(&saat);
    ayarlar.ekranBeklemeMs = 0;
}

void DecisionFixture::TearDown() {
    // Pending feedback is waited for while the engine, clock and database still exist; only then
    // is the engine destroyed.
    if (m_motor) m_motor->waitForFeedback();
    m_motor.reset();
    // Clears the installed clock so no later test sees this fixture's saat.
    Clock::install(nullptr);
    // Only a per-test database is dropped here; the shared one lives on in s_tdb until the suite
    // ends.
    m_tdb.reset();
}

// The engine is built from ayarlar as they are at first use; later edits need yeniMotor or
// setAyarlar, as the tests do.
GecisMotoru& DecisionFixture::motor() {
    if (!m_motor) m_motor = std::make_unique<GecisMotoru>(db(), ayarlar);
    return *m_motor;
}

void DecisionFixture::yeniMotor() {
    m_motor.reset();
    motor();
}

// Binds are positional and fill the ? placeholders in order; on failure the statement and driver
// error are printed. ASSERT_TRUE here returns only from sql, so the calling test goes on.
void DecisionFixture::sql(const QString& s, const QVariantList& binds) {
    QSqlQuery q = db().query();
    QString hata;
    ASSERT_TRUE(db().exec(q, s, binds, &hata)) << s.toStdString() << ": " << hata.toStdString();
}

// Yields the first column of the first row. A failed statement or an empty result adds a non-fatal
// failure and returns a null QVariant, which sayi turns into 0.
QVariant DecisionFixture::deger(const QString& s, const QVariantList& binds) {
    QString hata;
    QSqlQuery q = db().query();
    if (!db().exec(q, s, binds, &hata) || !q.next()) {
        ADD_FAILURE() << s.toStdString() << ": " << hata.toStdString();
        return {};
    }
    return q.value(0);
}

// The new id is read back as max(id), as in the builders below, which holds because the test is
// the only writer at that moment.
int DecisionFixture::kapiGrubu(const QString& ad, int antiPassBack, int doluluk) {
    sql(QStringLiteral("insert into access_kapi_gruplari (KapiAdi, AntiPassBack, DolulukKontrol) values (?, ?, ?)"),
        {ad, antiPassBack, doluluk});
    return sayi(QStringLiteral("select max(id) from access_kapi_gruplari"));
}

// The terminal is named after its number, e.g. terminal 5 becomes "Cihaz 5"; yon goes to
// GirisCikisDurum.
void DecisionFixture::cihaz(int no, int kapiGrup, int yon) {
    sql(QStringLiteral("insert into access_cihazlar (CihazNo, Adi, KapiGrupID, GirisCikisDurum) values (?, ?, ?, ?)"),
        {no, QStringLiteral("Cihaz %1").arg(no), kapiGrup, yon});
}

int DecisionFixture::personel(const QString& kartNo, const QString& adi, const QString& soyadi, int departman,
                              const QVariant& girisTarihi, const QVariant& cikisTarihi) {
    sql(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, Departman, GirisTarihi, CikisTarihi) "
                       "values (?, ?, ?, ?, ?, ?)"),
        {kartNo, adi, soyadi, departman, girisTarihi, cikisTarihi});
    return sayi(QStringLiteral("select max(id) from personel"));
}

int DecisionFixture::profil(const QString& ad) {
    sql(QStringLiteral("insert into access_gunler (adi) values (?)"), {ad});
    return sayi(QStringLiteral("select max(id) from access_gunler"));
}

int DecisionFixture::pencere(int profilId, const QString& basla, const QString& bitis, int adet) {
    sql(QStringLiteral("insert into access_gun_detay (GunID, Basla, Bitis, Adet) values (?, ?, ?, ?)"),
        {profilId, basla, bitis, adet});
    return sayi(QStringLiteral("select max(id) from access_gun_detay"));
}

// Bind order differs from parameter order: cihazNo, tamYetkili, departman as GrupID, the three
// kind rights and noAntiPassBack, then profilId seven times for the weekday columns, with GrupTipi
// fixed at 3. For example yetki(1, 10, 1, 0) writes CihazNo 1, TamYetkili 1, GrupID 10 and profile
// 0 on every day.
int DecisionFixture::yetki(int cihazNo, int departman, int tamYetkili, int profilId, int parmak, int kart, int sifre,
                           int noAntiPassBack) {
    QVariantList b{cihazNo, tamYetkili, departman, parmak, kart, sifre, noAntiPassBack};
    for (int i = 0; i < 7; ++i) b << profilId;
    sql(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, ParmakYetki, "
                       "KartYetki, SifreYetki, NoAntiPassBack, Pazartesi, Sali, Carsamba, Persembe, Cuma, "
                       "Cumartesi, Pazar) values (?, ?, ?, 3, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        b);
    return sayi(QStringLiteral("select max(id) from access_kapi_yetkileri"));
}

// cihazNo is stored in the CihazId column.
int DecisionFixture::ozelIzin(int personelId, int cihazNo, const QString& tarihinden, const QString& tarihine,
                              const QString& basla, const QString& bitis, int adet, int parmak, int kart, int sifre) {
    sql(QStringLiteral("insert into access_ozel_izinler (PersonelID, CihazId, Tarihinden, Tarihine, BaslaSaat, "
                       "BitisSaat, Adet, ParmakYetki, Kartyetki, Sifreyetki) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {personelId, cihazNo, tarihinden, tarihine, basla, bitis, adet, parmak, kart, sifre});
    return sayi(QStringLiteral("select max(id) from access_ozel_izinler"));
}

int DecisionFixture::ziyaret(const QString& adi, const QString& basla, int cikisDurum) {
    sql(QStringLiteral("insert into ziyaretler (ZiyaretciAdi, Basla, CikisDurum) values (?, ?, ?)"),
        {adi, basla, cikisDurum});
    return sayi(QStringLiteral("select max(id) from ziyaretler"));
}

void DecisionFixture::ziyaretKarti(const QString& kartNo, int ziyaretId) {
    sql(QStringLiteral("insert into kartlar (KartNo, ZiyaretID) values (?, ?)"), {kartNo, ziyaretId});
}

// izin goes to IzinDurum and is bound before the hours to match the column list.
void DecisionFixture::ziyaretYetkisi(int ziyaretId, int cihazNo, const QString& basla, const QString& bitis, int izin) {
    sql(QStringLiteral("insert into ziyaretci_gecisyetkileri (ZiyaretID, CihazNo, IzinDurum, BaslaSaat, BitisSaat) "
                       "values (?, ?, ?, ?, ?)"),
        {ziyaretId, cihazNo, izin, basla, bitis});
}

// Text not in exactly this format yields an invalid QDateTime.
QDateTime DecisionFixture::zaman(const char* metin) {
    return QDateTime::fromString(QString::fromLatin1(metin), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Copies a test event into an engine request: the card text is taken as UTF-8 and the time string
// parsed by zaman.
GecisSonucu DecisionFixture::karar(const Olay& o) {
    GecisIstegi istek;
    istek.kartMetni = QString::fromUtf8(o.kart);
    istek.cihazNo = o.cihaz;
    istek.gecisZamani = zaman(o.zaman);
    istek.dogrulamaYontemi = o.dogrulama;
    istek.girisDurumu = o.durum;
    return motor().GecisKontrolEt(istek);
}

// A missing or unreadable Log.ini gives an empty string; the contents are decoded as Latin-1.
QString DecisionFixture::logIni() const {
    QFile f(m_klasor.filePath(QStringLiteral("Log.ini")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll());
}

bool DecisionFixture::logYazarkenKopar(const std::function<void()>& f) {
    // The storage engine of access_hareketler is read before anything changes and compared with
    // InnoDB ignoring case.
    const bool innodb = deger(QStringLiteral("select engine from information_schema.tables where "
                                             "table_schema=database() and table_name='access_hareketler'"))
                            .toString()
                            .compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) == 0;
    // Every insert into the log table now sleeps 30 s inside this trigger, holding the statement
    // on the server.
    sql(QStringLiteral("create trigger yavas_log before insert on access_hareket_logs for each row "
                       "set @bekle = sleep(30)"));
    // The id of this test's connection, the one the engine was given through db(), which the
    // helper thread looks for.
    const QVariant id = deger(QStringLiteral("select connection_id()"));
    const DbParams p = db().params();
    // The helper opens its own connection with the same parameters and polls the process list
    // every 5 ms, at most 3000 times, so about 15 s of waiting, for this connection in state User
    // sleep, then kills it. If it never shows up the thread ends without a kill.
    std::thread katil([p, id] {
        Db y(QStringLiteral("katil"));
        if (!y.open(p)) return;
        for (int i = 0; i < 3000; ++i) {
            if (y.scalar(QStringLiteral("select count(*) from information_schema.processlist where id=? "
                                        "and state='User sleep'"),
                         {id})
                    .toInt() > 0) {
                y.run(QStringLiteral("kill ?"), {id});
                return;
            }
            QThread::msleep(5);
        }
    });
    // f runs on this thread and blocks in the trigger until the kill breaks the connection.
    f();
    katil.join();
    // The killed connection is reopened with the saved parameters so the trigger can be dropped;
    // EXPECT lets the drop run even if reopening fails.
    EXPECT_TRUE(db().open(p));
    sql(QStringLiteral("drop trigger yavas_log"));
    return innodb;
}
