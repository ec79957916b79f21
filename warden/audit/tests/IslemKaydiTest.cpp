// The audit trail: a change through each kind of screen (grid with navigator, record dialog with a
// password, a rule-checked table) leaves its row with old and new values; a refused save leaves
// none; passwords never appear; a restricted user cannot read the trail; the screen lists, filters
// by person and exports; old rows are pruned.
#include "AppTestSupport.h"
#include "DataGrid.h"
#include "GirisDurumu.h"
#include "IslemKaydi.h"
#include "IslemKayitlari.h"
#include "KullaniciGrupYetkileri.h"
#include "KuralliTablo.h"
#include "LiveTableModel.h"
#include "MolaGenelAyar.h"
#include "RecordNavigator.h"
#include "ScopedClock.h"
#include "TIslemAyrintiForm.h"
#include "TIslemKayitlariForm.h"
#include "TKullaniciForm.h"
#include "TTanimForm.h"
#include "XlsxExport.h"
#include "Ziyaret.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableWidget>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QSysInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each test logs in as admin on the demo database and compares the rows written after an id taken
// before the action.
class IslemKaydiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AppTest::ensureApp(); }
    void SetUp() override {
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        ASSERT_TRUE(AppTest::loginAs(tdb.params(), QStringLiteral("admin"), QStringLiteral("admin123")));
    }
    // A query with no row gives 0.
    int sayi(const QString& sql) { return tdb.db().scalar(sql).toInt(); }
    // "Islem|Tablo|SatirID|Kullanici|fields" of the rows after id `sonra`.
    QStringList kayitlar(qint64 sonra = 0) {
        QStringList out;
        QSqlQuery q = tdb.db().query();
        EXPECT_TRUE(tdb.db().exec(q, QStringLiteral("select Islem, Tablo, SatirID, Kullanici, Alanlar, Bilgisayar, Program "
                                                     "from islem_kayitlari where id>? order by id"),
                                  {sonra}));
        while (q.next()) {
            // Every row must name this machine and the Warden program.
            EXPECT_EQ(q.value(5).toString(), QSysInfo::machineHostName());
            EXPECT_EQ(q.value(6).toString(), QStringLiteral("Warden"));
            // alanlarMetni gets no table here, so fields appear under raw names such as Adi, not
            // captions.
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                               IslemKayitlari::alanlarMetni(q.value(4).toString())}
                       .join(QLatin1Char('|'));
        }
        return out;
    }
    // coalesce gives 0 on an empty trail, so kayitlar(sonId()) lists every new row.
    qint64 sonId() { return tdb.db().scalar(QStringLiteral("select coalesce(max(id), 0) from islem_kayitlari")).toLongLong(); }
    TestDatabase tdb{TestDatabase::SharedTablesAndDemo};
};

} // namespace

// One department is inserted, edited and deleted through the navigator, and each step leaves one
// row in that order.
TEST_F(IslemKaydiTest, IzgaraEkraniEkleDegistirSil) {
    TTanimForm f(WardenOturum::db(), QStringLiteral("Bölüm Tanımları"), QStringLiteral("bolumler"));
    f.show();
    const qint64 once = sonId();
    f.gezgin()->button(RecordNavigator::Insert)->click();
    int row = f.model()->rowCount() - 1;
    f.model()->setData(f.model()->index(row, f.model()->fieldIndex(QStringLiteral("Adi"))), QStringLiteral("Kalite Kontrol"));
    f.gezgin()->button(RecordNavigator::Post)->click();
    const QString id = QString::number(sayi(QStringLiteral("select id from bolumler where Adi='Kalite Kontrol'")));
    row = f.model()->findRow(QStringLiteral("id"), id);
    ASSERT_GE(row, 0);
    f.model()->setData(f.model()->index(row, f.model()->fieldIndex(QStringLiteral("Adi"))), QStringLiteral("Kalite Güvence"));
    ASSERT_TRUE(f.model()->post());
    {
        // The recorder built with true lives only around the Delete click; the expected Sil row
        // below shows that the deletion goes through.
        AppTest::BoxRecorder evet(true);
        f.veriIzgarasi()->setCurrentRow(f.model()->findRow(QStringLiteral("id"), id));
        f.gezgin()->button(RecordNavigator::Delete)->click();
    }
    // The insert lists new values only, the edit lists only the changed field with both sides, and
    // the delete lists every field as → (silindi).
    EXPECT_EQ(kayitlar(once), (QStringList{
                                  QStringLiteral("Ekle|bolumler|%1|admin|id: %1; Adi: Kalite Kontrol").arg(id),
                                  QStringLiteral("Değiştir|bolumler|%1|admin|Adi: Kalite Kontrol → Kalite Güvence").arg(id),
                                  QStringLiteral("Sil|bolumler|%1|admin|id: %1 → (silindi); Adi: Kalite Güvence → (silindi)").arg(id),
                              }));
}

// Screens that save through core functions rather than a grid: a visit with its card and
// terminal permissions, its exit; a user's group permission; break settings.
TEST_F(IslemKaydiTest, KodlaYapilanDegisiklikler) {
    Db& db = WardenOturum::db();
    // The card is inserted before once is taken, so anything it records is excluded.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into kartlar (KartNo) values ('Z-77')")));
    const QString kart = QString::number(sayi(QStringLiteral("select id from kartlar where KartNo='Z-77'")));
    const qint64 once = sonId();
    Ziyaret z = ZiyaretIslem::YeniZiyaret();
    z.ziyaretciAdi = QStringLiteral("Deniz Ak");
    z.kartNo = QStringLiteral("Z-77");
    ZiyaretCalismaDurumu durum;
    QList<ZiyaretCihazi> cihazlar;
    QString e;
    ASSERT_TRUE(ZiyaretIslem::YeniCihazListesi(db, cihazlar, &e)) << e.toStdString();
    ASSERT_FALSE(cihazlar.isEmpty());
    ASSERT_TRUE(ZiyaretIslem::Kaydet(db, durum, z, cihazlar, &e)) << e.toStdString();
    const QString ziyaret = QString::number(z.id);
    // The exit changes the visit and frees the card, which gives the second pair of Değiştir rows
    // checked below.
    ASSERT_TRUE(ZiyaretIslem::CikisYap(db, z.id, nullptr, &e)) << e.toStdString();

    GrupYetkiSatiri g;
    g.grupId = 1;
    g.yetkiId = 2;
    // The expected SatirID below is read from g.kullaniciGrupId after this call.
    ASSERT_TRUE(GrupYetkisiniKaydet(db, 2, 1, &g, &e)) << e.toStdString();
    MolaGenelDegerler mola;
    // The break setting is saved as 25; the check looks only for a change ending in → 25, whatever
    // the old value was.
    ASSERT_TRUE(MolaGenelAyarKaydet(db, mola, QStringLiteral("25"), 0, &e)) << e.toStdString();

    const QStringList k = kayitlar(once);
    // A row matches when it starts with the prefix and contains the field text, so the order of
    // the rows written by these saves does not matter.
    const auto var = [&](const QString& bas, const QString& icerir) {
        for (const QString& satir : k)
            if (satir.startsWith(bas) && satir.contains(icerir)) return true;
        return false;
    };
    EXPECT_TRUE(var(QStringLiteral("Ekle|ziyaretler|%1|admin|").arg(ziyaret), QStringLiteral("ZiyaretciAdi: Deniz Ak"))) << k.join('\n').toStdString();
    // Both card rows share a prefix, so the two checks differ only in direction: 0 → visit when
    // the card is issued, visit → 0 on exit.
    EXPECT_TRUE(var(QStringLiteral("Değiştir|kartlar|%1|admin|").arg(kart), QStringLiteral("ZiyaretID: 0 → %1").arg(ziyaret)));
    EXPECT_TRUE(var(QStringLiteral("Ekle|ziyaretci_gecisyetkileri|"), QStringLiteral("ZiyaretID: %1").arg(ziyaret)));
    EXPECT_TRUE(var(QStringLiteral("Değiştir|ziyaretler|%1|admin|").arg(ziyaret), QStringLiteral("CikisDurum: 0 → 1")));
    EXPECT_TRUE(var(QStringLiteral("Değiştir|kartlar|%1|admin|").arg(kart), QStringLiteral("ZiyaretID: %1 → 0").arg(ziyaret)));
    EXPECT_TRUE(var(QStringLiteral("Ekle|kullanicigrupyetkileri|%1|admin|").arg(g.kullaniciGrupId), QStringLiteral("YetkiID: 2")));
    EXPECT_TRUE(var(QStringLiteral("Değiştir|genel_ayarlar|"), QStringLiteral("→ 25")));
    // Nothing else was touched: no card or permission of another visit, no deletion.
    for (const QString& satir : k) EXPECT_FALSE(satir.startsWith(QStringLiteral("Sil|"))) << satir.toStdString();
}

// A password column is logged as (değişti) on both sides, while the mail change in the same post
// keeps its real values.
TEST_F(IslemKaydiTest, ParolaDegeriHicYazilmaz) {
    TKullaniciForm f(WardenOturum::db());
    f.show();
    const qint64 once = sonId();
    LiveTableModel* m = f.kullanicilar();
    const int row = m->findRow(QStringLiteral("Adi"), QStringLiteral("ayse"));
    ASSERT_GE(row, 0);
    m->setData(m->index(row, m->fieldIndex(QStringLiteral("Parola"))), QStringLiteral("YeniGizli42"));
    m->setData(m->index(row, m->fieldIndex(QStringLiteral("MailAdres"))), QStringLiteral("ayse@example.org"));
    ASSERT_TRUE(m->post()) << m->lastError().text().toStdString();
    const QStringList k = kayitlar(once);
    // One post of two fields gives exactly one row.
    ASSERT_EQ(k.size(), 1);
    EXPECT_EQ(k[0], QStringLiteral("Değiştir|kullanicilar|2|admin|Parola: (değişti) → (değişti); "
                                   "MailAdres: ayse.kaya@anadolutekstil.example → ayse@example.org"));
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from islem_kayitlari where Alanlar like '%YeniGizli42%' or "
                                  "Alanlar like '%ayse123%'")),
              0);
}

// Neither a rule's refusal nor a server-side duplicate error may leave a row, while an allowed
// save through the same kind of table does.
TEST_F(IslemKaydiTest, ReddedilenKayitIzBirakmaz) {
    const qint64 once = sonId();
    // A rule refuses the row; the server refuses a duplicate unique card.
    KuralliTablo kural(WardenOturum::db(), QStringLiteral("bolumler"),
                       [](const QSqlRecord&, bool) { return QStringLiteral("kural reddetti"); });
    ASSERT_TRUE(kural.select());
    const int r = kural.insertPending();
    kural.setData(kural.index(r, kural.fieldIndex(QStringLiteral("Adi"))), QStringLiteral("Olmayacak"));
    EXPECT_FALSE(kural.post());
    // This direct insert comes after once, and the empty list expected below shows that it left no
    // row.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into kartlar (KartNo) values ('K-1')")));
    LiveTableModel kartlar(WardenOturum::db(), QStringLiteral("kartlar"));
    ASSERT_TRUE(kartlar.select());
    const int k = kartlar.insertPending();
    kartlar.setData(kartlar.index(k, kartlar.fieldIndex(QStringLiteral("KartNo"))), QStringLiteral("K-1"));
    EXPECT_FALSE(kartlar.post());
    EXPECT_EQ(kayitlar(once), QStringList{});
    // The same rule-checked table records a row it lets through.
    KuralliTablo izin(WardenOturum::db(), QStringLiteral("bolumler"), [](const QSqlRecord&, bool) { return QString(); });
    ASSERT_TRUE(izin.select());
    const int i = izin.insertPending();
    izin.setData(izin.index(i, izin.fieldIndex(QStringLiteral("Adi"))), QStringLiteral("Ar-Ge"));
    ASSERT_TRUE(izin.post());
    // Exactly one row, so the earlier refusals still added nothing.
    ASSERT_EQ(kayitlar(once).size(), 1);
    EXPECT_TRUE(kayitlar(once)[0].startsWith(QStringLiteral("Ekle|bolumler|"))) << kayitlar(once)[0].toStdString();
}

TEST_F(IslemKaydiTest, EkranKisiFiltresiExcelVeKisitliKullanici) {
    // A change about person 3 (a special permission row) and one about another table.
    LiveTableModel izinler(WardenOturum::db(), QStringLiteral("access_ozel_izinler"));
    // setMaster ties the new row to PersonelID 3, which the person filter later matches.
    izinler.setMaster(QStringLiteral("PersonelID"), 3);
    ASSERT_TRUE(izinler.select());
    const int r = izinler.insertPending();
    izinler.setData(izinler.index(r, izinler.fieldIndex(QStringLiteral("Tarihinden"))), QDate(2026, 12, 20));
    izinler.setData(izinler.index(r, izinler.fieldIndex(QStringLiteral("Tarihine"))), QDate(2026, 12, 21));
    ASSERT_TRUE(izinler.post()) << izinler.lastError().text().toStdString();
    LiveTableModel bolumler(WardenOturum::db(), QStringLiteral("bolumler"));
    ASSERT_TRUE(bolumler.select());
    const int b = bolumler.insertPending();
    bolumler.setData(bolumler.index(b, bolumler.fieldIndex(QStringLiteral("Adi"))), QStringLiteral("Lojistik"));
    ASSERT_TRUE(bolumler.post());

    TIslemKayitlariForm hepsi(WardenOturum::db(), WardenOturum::giris());
    // The unfiltered screen shows exactly the two rows written above.
    EXPECT_EQ(hepsi.model()->rowCount(), 2);
    AppTest::grab(&hepsi, QStringLiteral("TIslemKayitlariForm"));
    // The third argument filters by PersonelID, leaving only the permission row, captioned Özel
    // İzinler in column 5.
    TIslemKayitlariForm kisi(WardenOturum::db(), WardenOturum::giris(), 3);
    ASSERT_EQ(kisi.model()->rowCount(), 1);
    EXPECT_EQ(kisi.model()->index(0, 5).data().toString(), QStringLiteral("Özel İzinler"));
    QTemporaryDir d;
    QString e;
    // The export reads the grid's view; only a non-empty file is required.
    ASSERT_TRUE(exportGridToXlsx(hepsi.grid()->view(), d.filePath(QStringLiteral("iz.xlsx")), &e)) << e.toStdString();
    EXPECT_GT(QFile(d.filePath(QStringLiteral("iz.xlsx"))).size(), 0);

    // ayse's level lacks the permission: the core refuses and the screen shows nothing.
    ASSERT_TRUE(AppTest::loginAs(tdb.params(), QStringLiteral("ayse"), QStringLiteral("ayse123")));
    QList<IslemKayitlari::Satir> satirlar;
    // oku clears satirlar and then refuses, so it stays empty although rows exist.
    EXPECT_FALSE(IslemKayitlari::oku(WardenOturum::db(), WardenOturum::giris(), {}, &satirlar, &e));
    EXPECT_TRUE(satirlar.isEmpty());
    // The recorder catches the message box the screen shows when the core refuses.
    AppTest::BoxRecorder kutular;
    TIslemKayitlariForm yasak(WardenOturum::db(), WardenOturum::giris());
    EXPECT_EQ(yasak.model()->rowCount(), 0);
    EXPECT_TRUE(kutular.contains(QStringLiteral("Bu menüye giriş yetkiniz yok.")));
    // Granted through her level, she may.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("update yetki_program set IslemKayitlari=1 where id=2")));
    ASSERT_TRUE(AppTest::loginAs(tdb.params(), QStringLiteral("ayse"), QStringLiteral("ayse123")));
    EXPECT_TRUE(IslemKayitlari::oku(WardenOturum::db(), WardenOturum::giris(), {}, &satirlar, &e)) << e.toStdString();
    EXPECT_EQ(satirlar.size(), 2);
}

// The screen speaks the windows' language: table and field captions, the person by card and name,
// a field that was empty as "(boş) → value", and every field of a row in the detail view.
TEST_F(IslemKaydiTest, EkranAlanBasliklariKisiVeAyrinti) {
    LiveTableModel personel(WardenOturum::db(), QStringLiteral("personel"));
    ASSERT_TRUE(personel.select());
    const int r = personel.findRow(QStringLiteral("id"), 3);
    ASSERT_GE(r, 0);
    // Both fields start as NULL, so the trail shows (boş) as their old value; selecting again
    // reloads that state.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("update personel set KartNo2=NULL, Adresi=NULL where id=3")));
    ASSERT_TRUE(personel.select());
    // The long value checks that the detail view keeps the full text, while the one-line column
    // only has to start with it.
    const QString uzun = QStringLiteral("Açıklama ").repeated(40);
    personel.setData(personel.index(r, personel.fieldIndex(QStringLiteral("KartNo2"))), QStringLiteral("005105"));
    personel.setData(personel.index(r, personel.fieldIndex(QStringLiteral("Adresi"))), uzun);
    ASSERT_TRUE(personel.post()) << personel.lastError().text().toStdString();
    const QString kart = tdb.db().scalar(QStringLiteral("select KartNo from personel where id=3")).toString();
    const QString ad = tdb.db().scalar(QStringLiteral("select concat(Adi,' ',Soyadi) from personel where id=3")).toString();

    TIslemKayitlariForm f(WardenOturum::db(), WardenOturum::giris(), 3);
    ASSERT_EQ(f.model()->rowCount(), 1);
    // Columns 5, 7 and 8 hold the table caption, the person as card, two spaces and name, and the
    // field line.
    EXPECT_EQ(f.model()->index(0, 5).data().toString(), QStringLiteral("Personel Kartları"));
    EXPECT_EQ(f.model()->index(0, 7).data().toString(), kart + QStringLiteral("  ") + ad);
    EXPECT_TRUE(f.model()->index(0, 8).data().toString().startsWith(QStringLiteral("Diğer Kart No: (boş) → 005105; Adresi: (boş) → Açıklama")))
        << f.model()->index(0, 8).data().toString().toStdString();
    AppTest::grab(&f, QStringLiteral("TIslemKayitlariForm-personel"));
    // Making a cell of the first row current lets ayrintiGoster open that row's detail.
    f.grid()->view()->setCurrentIndex(f.grid()->view()->model()->index(0, 1));
    // withModal runs ayrintiGoster and passes the opened dialog to the checks; the string it
    // returns is expected to be the dialog's title.
    const QString baslik = AppTest::withModal([&] { f.ayrintiGoster(); }, [&](QDialog* d) {
        auto* ayrinti = qobject_cast<TIslemAyrintiForm*>(d);
        ASSERT_NE(ayrinti, nullptr);
        QTableWidget* t = ayrinti->alanlar();
        // There is one row per changed field, with the caption, the value before and the value
        // after in columns 0 to 2.
        ASSERT_EQ(t->rowCount(), 2);
        EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("Diğer Kart No"));
        EXPECT_EQ(t->item(0, 1)->text(), QStringLiteral("(boş)"));
        EXPECT_EQ(t->item(0, 2)->text(), QStringLiteral("005105"));
        EXPECT_EQ(t->item(1, 2)->text(), uzun);
        QCoreApplication::processEvents();
        AppTest::grab(d, QStringLiteral("TIslemAyrintiForm"));
    });
    EXPECT_EQ(baslik, QStringLiteral("İşlem Ayrıntısı"));
}

// Only real secrets are hidden: a name that ends in the secret word, not a flag about it.
TEST(IslemKaydiGizli, YalnizcaGercekSirlar) {
    // Each name is paired with whether gizliAlan must treat it as secret; SifreYetki, Sifreyetki
    // and ParolaHatırla only start with the word and are not secret.
    const std::pair<const char*, bool> durumlar[] = {
        {"Parola", true},        {"PassWord", true},       {"Sifre", true},          {"MolaTakipParola", true},
        {"smtp_passwd", true},   {"SifreYetki", false},    {"Sifreyetki", false},    {"ParolaHatırla", false},
        {"KartNo", false},
    };
    for (const auto& [ad, gizli] : durumlar) EXPECT_EQ(IslemKaydi::gizliAlan(QString::fromUtf8(ad)), gizli) << ad;
    QSqlRecord eski, yeni;
    // A one-field pair going from 1 to 0 shows that a flag whose name starts with the word keeps
    // its real values in farklar.
    for (QSqlRecord* r : {&eski, &yeni}) r->append(QSqlField(QStringLiteral("SifreYetki"), QMetaType(QMetaType::Int)));
    eski.setValue(0, 1);
    yeni.setValue(0, 0);
    const QList<IslemKaydi::Alan> f = IslemKaydi::farklar(eski, yeni);
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].eski.toString() + QStringLiteral(" → ") + f[0].yeni.toString(), QStringLiteral("1 → 0"));
}

TEST_F(IslemKaydiTest, SaklamaSuresiDolanSilinir) {
    // Against the clock fixed below, one row is about 711 days old and the other 42.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into islem_kayitlari (Zaman, Islem) values "
                                            "('2025-01-01 10:00:00', 'Ekle'), ('2026-11-01 10:00:00', 'Ekle')")));
    // ScopedClock fixes the current time, so the ages of the rows are known.
    ScopedClock saat(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    // With no IslemKaydiGun setting, saklamaGunu returns 365, and only the 711-day-old row goes.
    EXPECT_EQ(IslemKaydi::saklamaGunu(tdb.db()), 365);
    EXPECT_EQ(IslemKaydi::eskileriSil(tdb.db(), IslemKaydi::saklamaGunu(tdb.db())), 1);
    // With 30 days kept, the 42-day-old row goes too, which leaves the table empty.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into genel_ayarlar (Alan, DegerInt) values ('IslemKaydiGun', 30)")));
    EXPECT_EQ(IslemKaydi::eskileriSil(tdb.db(), IslemKaydi::saklamaGunu(tdb.db())), 1);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from islem_kayitlari")), 0);
}
