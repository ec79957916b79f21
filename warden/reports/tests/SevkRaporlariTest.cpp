// Every shipped report runs on the demo site without a PHP warning or notice, and its HTML is
// well formed (every opened element closed in order); on a small fixed site each report lists
// exactly the rows it should.
#include "RaporBasligi.h"
#include "RaporCalistir.h"
#include "RaporKatalogu.h"

#include "CoreApp.h"
#include "GrupYetkileri.h"
#include "HtmlMetni.h"
#include "ScopedClock.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reports the first structural fault of an HTML document, or nothing.
const char* const HtmlDenetimi = R"(
import sys
from html.parser import HTMLParser
BOS = {'br','meta','img','input','hr','link','col','rect','path','line','circle'}
class D(HTMLParser):
    def __init__(self):
        super().__init__(); self.yigin = []; self.hata = None
    def handle_starttag(self, t, a):
        if t not in BOS: self.yigin.append((t, self.getpos()))
    def handle_startendtag(self, t, a): pass
    def handle_endtag(self, t):
        if t in BOS: return
        if not self.yigin or self.yigin[-1][0] != t:
            self.hata = self.hata or 'line %d: </%s> does not close %s' % (self.getpos()[0], t, self.yigin[-1] if self.yigin else 'anything')
        else: self.yigin.pop()
d = D(); d.feed(open(sys.argv[1], encoding='utf-8').read()); d.close()
if d.hata: print(d.hata); sys.exit(1)
if d.yigin: print('unclosed: %s' % d.yigin[-3:]); sys.exit(1)
)";

// Writes the HTML to a temporary file and runs the embedded checker on it with /usr/bin/python3.
// The checker keeps a stack of open non-void tags and reports the first end tag that does not
// close the top one, or the last three tags left open. The function returns an empty string when
// the checker exits with 0, otherwise its message.
QString htmlHatasi(const QByteArray& html) {
    QTemporaryDir d;
    QFile f(d.filePath(QStringLiteral("r.html")));
    if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write");
    f.write(html);
    f.close();
    QProcess p;
    // The script is passed with -c, so the file path reaches it as sys.argv[1].
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(HtmlDenetimi), f.fileName()});
    p.waitForFinished(30000);
    // readAll reads the current read channel, standard output by default, which is where the
    // checker prints its finding.
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll()).trimmed();
}

// Runs every catalogued report once as admin and once as the restricted user, then checks one
// narrowed selection and one scheduled run.
TEST(SevkRaporlari, RunCleanOnTheDemoSite) {
    ensureCoreApp();
    TestDatabase t(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    // An empty name gives the program root, from which RaporlariYukle reads the report catalogue.
    const QString program = TestDatabase::sourceFile(QString());
    const QList<RaporOgesi> raporlar = RaporlariYukle(program);
    // Nine is the number of reports whose exact rows the fixed-week test checks.
    ASSERT_GE(raporlar.size(), 9);
    // Admin's output for each report is saved here as HTML for inspection; without SUITE_BIN_DIR
    // the path starts at the working directory.
    const QString cikti = qEnvironmentVariable("SUITE_BIN_DIR", QStringLiteral(".")) + QStringLiteral("/../tests/reports");
    QDir().mkpath(cikti);

    // Admin sets only its user id and keeps the other identity defaults; the restricted identity
    // also turns off tumGruplar and carries the permission table that GrupYetkileriniCoz resolves
    // from the database.
    RaporKimligi admin;
    admin.kullaniciId = 1;
    RaporKimligi ayse;
    ayse.kullaniciId = 2;
    ayse.tumGruplar = false;
    ayse.grupTipi = 2;
    GrupYetkiSonucu yetki;
    ASSERT_TRUE(GrupYetkileriniCoz(t.db(), 2, 2, &yetki));
    ayse.yetkiler = yetki.tablo;

    // Names of the persons ayse may not see (departments other than 1 and 4): no report run as
    // her may show one.
    QStringList gizliler;
    {
        // Names are HTML-escaped because they are searched for in HTML output, where special
        // characters appear escaped.
        QSqlQuery q = t.db().query();
        ASSERT_TRUE(t.db().exec(q, QStringLiteral("select concat(Adi, ' ', Soyadi) from personel where Departman not in (1,4)")));
        while (q.next()) gizliler << q.value(0).toString().toHtmlEscaped();
        ASSERT_FALSE(gizliler.isEmpty());
    }

    // Covers the 31 days ending yesterday, with every person selected.
    RaporSecimi secim;
    secim.bitis = QDate::currentDate().addDays(-1);
    secim.baslangic = secim.bitis.addDays(-30);
    secim.tumPersonel = true;
    for (const RaporOgesi& o : raporlar) {
        for (const RaporKimligi* k : {&admin, &ayse}) {
            SCOPED_TRACE((o.ipucu + QStringLiteral(" user ") + QString::number(k->kullaniciId)).toStdString());
            // Each run gets 60 seconds; the progress callback only counts its calls, and every
            // report must report progress at least once.
            PhpMotoru::Ayarlar a;
            a.zamanSiniriSn = 60;
            int isaret = 0;
            a.ilerleme = [&](int) { ++isaret; };
            const RaporSonucu r = RaporuCalistir(t.db(), o.dosya, secim, *k, a);
            // On failure the error and the first 2000 bytes of output are shown.
            ASSERT_TRUE(r.basarili()) << r.hata.toStdString() << "\n" << r.php.cikti.left(2000).toStdString();
            // Each PHP warning or notice the engine collected becomes a separate failure, so a run
            // can succeed and still fail the test.
            for (const PhpHatasi& h : r.php.hatalar) ADD_FAILURE() << h.metin().toStdString();
            EXPECT_GT(isaret, 0);
            // Whether the run computed data first must match the hesapla flag in the report file's
            // header.
            EXPECT_EQ(r.hesaplandi, RaporBasligiOku(o.dosya).hesapla);
            EXPECT_TRUE(r.php.cikti.contains("<table")) << r.php.cikti.left(500).toStdString();
            EXPECT_EQ(htmlHatasi(r.php.cikti), QString());
            // No hidden person's name may appear in any report run as the restricted user.
            if (k == &ayse) {
                for (const QString& ad : gizliler)
                    EXPECT_FALSE(QString::fromUtf8(r.php.cikti).contains(ad)) << ad.toStdString();
            }
            if (k == &admin) {
                QFile f(cikti + QLatin1Char('/') + o.ipucu + QStringLiteral(".html"));
                if (f.open(QIODevice::WriteOnly)) f.write(r.php.cikti);
            }
        }
    }
    // One person of the selection only: the attendance rows hold that person alone.
    secim.tumPersonel = false;
    // Uses the same --persons form as the command line: a parenthesised list of quoted ids.
    secim.gelen = QStringLiteral("('3')");
    // Built from the program root, the number and the report name instead of taken from the
    // catalogue.
    const RaporSonucu r =
        RaporuCalistir(t.db(), RaporDosyasi(program, 20, QStringLiteral("PuantajOzeti")), secim, admin);
    ASSERT_TRUE(r.basarili()) << r.hata.toStdString();
    EXPECT_TRUE(r.php.cikti.contains("Mehmet Demir"));
    EXPECT_FALSE(r.php.cikti.contains("Ahmet Yılmaz"));
    // Only user 1's computed day rows are counted; exactly one distinct person shows that the
    // computation was limited to the selection.
    EXPECT_EQ(t.db().scalar(QStringLiteral("select count(distinct PersonelID) from raporpersonelgun where KullaniciID=1")).toInt(), 1);

    // The scheduled run for a recipient computes with the recipient's visibility.
    const RaporSonucu g = GenelRaporal(t.db(), program, QStringLiteral("PuantajOzeti"), 2, secim.baslangic, secim.bitis, 2, false);
    ASSERT_TRUE(g.basarili()) << g.hata.toStdString();
    // Returns the name of the lowest-id person in the given department, in the same "first last"
    // form the reports print.
    auto ad = [&](int departman) {
        return t.db().scalar(QStringLiteral("select concat(Adi, ' ', Soyadi) from personel where Departman=? order by id limit 1"),
                             {departman}).toString();
    };
    EXPECT_TRUE(g.html().contains(ad(1).toHtmlEscaped()));
    EXPECT_FALSE(g.html().contains(ad(3).toHtmlEscaped()));   // Muhasebe: assigned but not visible to ayse
    // The engine is shared through tek(), so its variables are cleared to keep them out of later
    // tests.
    PhpMotoru::tek().degiskenleriTemizle();
}

// A fixed week on top of the demo's definitions: Monday 2 to Sunday 8 March 2026, "today" is
// Thursday the 5th. Three persons: Ahmet Yılmaz (1, office hours 08-17), Mehmet Demir (3, morning
// shift 07-15, on leave Monday), Gökhan Can (27, card 000127, morning shift).
const char* const SabitHafta[] = {
    "delete from hareketler", "delete from access_hareketler", "delete from access_hareket_logs",
    "delete from personelizin", "delete from personel_ozel_planlari", "delete from grupozelplanlari",
    "delete from planlar", "delete from ziyaretci_hareket", "delete from ziyaretler",
    "update personel set GirisTarihi='2020-01-01', CikisTarihi=NULL where id in (1,3,27)",
    "insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) values "
    "(1,'2020-01-01',1,1,1,1,1,4,4),(2,'2020-01-01',2,2,2,2,2,2,4)",
    "insert into personelizin (PersonelID, Tarih, GunIciIzin, Aciklama, TatilId) values (3,'2026-03-02',0,'Yıllık izin',3)",
    // Ahmet: on time, late with overtime, absent, early leave. Gökhan: on time, overtime, late,
    // absent. Mehmet: leave, then two days. Nobody works after today.
    "insert into hareketler (PersonelId, Tarih, GirisSaat, CikisSaat, GirisCihazID, CikisCihazID, GirisMudahale, CikisMudahale) values "
    "(1,'2026-03-02','08:05:00','17:00:00',1,2,0,0),(1,'2026-03-03','08:25:00','18:30:00',1,2,0,0),"
    "(1,'2026-03-05','07:55:00','16:30:00',1,2,0,0),(27,'2026-03-02','07:00:00','15:00:00',1,2,0,0),"
    "(27,'2026-03-03','07:02:00','16:00:00',1,2,0,0),(27,'2026-03-04','07:30:00','15:00:00',1,2,0,0),"
    "(3,'2026-03-03','06:58:00','15:01:00',1,2,0,0),(3,'2026-03-04','06:59:00','15:00:00',1,2,0,0),"
    "(3,'2026-03-05','07:00:00','15:05:00',1,2,0,0)",
    // Door passes: Ahmet takes a 40-minute break on Monday, Gökhan a 90-minute one on Tuesday.
    "insert into access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, CihazID, KapiID, Mesaj, GirisCikisDurum,"
    " GirisPlanTip, GirisPlanID, GecisTip) values "
    "(1,'2026-03-02','08:05:00',0,1,1,1,1,1,0,1,2),(1,'2026-03-02','12:00:00',0,1,2,1,1,2,0,1,2),"
    "(1,'2026-03-02','12:40:00',1,1,1,1,1,1,0,1,2),(1,'2026-03-02','17:00:00',0,1,2,1,1,2,0,1,2),"
    "(27,'2026-03-03','07:02:00',0,1,1,1,1,1,0,1,2),(27,'2026-03-03','10:00:00',0,1,2,1,1,2,0,1,2),"
    "(27,'2026-03-03','11:30:00',0,1,1,1,1,1,0,1,2),(27,'2026-03-03','16:00:00',0,1,2,1,1,2,0,1,2)",
    "insert into access_hareket_logs (KartNo, Isim, Tarih, Saat, Cihaz, GecisDurum, DurumMesaj, KapiID, GCDurum, GecisTipi) values "
    "('000127','Gökhan Can','2026-03-03','09:00:00',3,2,3,2,1,2),('004711','Tanımsız Personel','2026-03-03','09:05:00',1,2,5,1,1,2),"
    "('000101','Ahmet Yılmaz','2026-03-02','08:05:00',1,1,1,1,1,2)",
    "insert into ziyaretler (id, KartNo, Basla, Bitis, KartIade, Aciklama, CikisDurum, ZiyaretciAdi, KimlikNo, PlakaNo,"
    " ZiyaretciFirma, Telefon, ZiyaretciSayisi, ZiyaretEdilen, ZiyaretEdilenFirma, ZiyaretEdilenDepartman) values "
    "(1,'900002','2026-03-03 10:15:00','2026-03-03 11:40:00',1,'Bakım',1,'Serdar Öncel','10000000146','16 BRS 204',"
    "'Uludağ Makine','0224 555 12 12',1,1,0,1)",
    "insert into ziyaretci_hareket (ZiyaretID, KartNo, Tarih, Saat, ElleMudahale, IzinDurum, CihazNo, KapiID, Mesaj, GirisCikis) values "
    "(1,'900002','2026-03-03','10:16:00',0,1,1,1,1,1),(1,'900002','2026-03-03','11:39:00',0,1,2,1,1,2)",
};

// Replaces the demo's movements, leave, plans and visits with one fixed week, pins the clock, runs
// nine reports for three persons and compares each report's last table cell by cell with the
// expected text.
TEST(SevkRaporlari, ListTheExpectedRowsOnAFixedWeek) {
    ensureCoreApp();
    TestDatabase t(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    // The deletes run first, so only the fixed rows remain; a failing statement stops the test and
    // prints its SQL.
    for (const char* sql : SabitHafta) ASSERT_TRUE(t.db().run(QString::fromUtf8(sql))) << sql;
    // While saat is alive, now is 5 March 2026 18:00. Days after the 5th are therefore future and
    // are not counted as absence, so only the 4th (person 1) and the 5th (person 27) appear in
    // Devamsizlik.
    ScopedClock saat(QDateTime(QDate(2026, 3, 5), QTime(18, 0)));
    const QString program = TestDatabase::sourceFile(QString());
    RaporKimligi admin;
    admin.kullaniciId = 1;
    RaporSecimi secim;
    secim.baslangic = QDate(2026, 3, 2);
    secim.bitis = QDate(2026, 3, 8);
    // Selects persons 1, 3 and 27 by id in the quoted list form.
    secim.gelen = QStringLiteral("('1','3','27')");

    // The data rows of each report's list (its last table), cell by cell.
    const struct {
        // Matched against each catalogue entry's ipucu to find the report file.
        const char* rapor;
        // Totals are traced from the data, e.g. PuantajOzeti 73:28 = 26:00 + 24:00 + 23:28 worked
        // and 2:30 = 1:30 + 1:00 overtime; an empty cell shows as two spaces between separators.
        const char* satirlar;   // one line per row, cells separated by " | "
    } beklenen[] = {
        {"AylikPuantaj",
         "000101 | Ahmet Yılmaz | 8:55 | 10:05 | D | 8:30 |  |  |  | 26:00 | 1:30 | 1\n"
         "000103 | Mehmet Demir | İ | 8:00 | 8:00 | 8:00 |  |  |  | 24:00 |  | 0\n"
         "000127 | Gökhan Can | 8:00 | 8:58 | 7:30 | D |  |  |  | 23:28 | 1:00 | 1"},
        {"PuantajOzeti",
         "000101 | S1001 | Ahmet Yılmaz | Üretim | 3 | 1 | 0 | 0:25 (1 gün) | 0:30 | 26:00 | 1:30\n"
         "000103 | S1003 | Mehmet Demir | Üretim | 3 | 0 | 1 |  |  | 24:00 | \n"
         "000127 | S1027 | Gökhan Can | Depo ve Sevkiyat | 3 | 1 | 0 | 0:30 (1 gün) |  | 23:28 | 1:00\n"
         "Toplam: 3 personel | 2 |  |  |  | 73:28 | 2:30"},
        {"Devamsizlik",
         "04.03.2026 | 000101 | S1001 | Ahmet Yılmaz | Üretim | Normal Mesai\n"
         "05.03.2026 | 000127 | S1027 | Gökhan Can | Depo ve Sevkiyat | Sabah Vardiyası"},
        {"FazlaMesai",
         "000101 | Ahmet Yılmaz | 03.03.2026 | Normal Mesai | 8:35 | 1:30\n"
         "Ahmet Yılmaz toplamı | 1:30\n"
         "000127 | Gökhan Can | 03.03.2026 | Sabah Vardiyası | 7:58 | 1:00\n"
         "Gökhan Can toplamı | 1:00\n"
         "Genel toplam | 2:30"},
        {"GecGelmeErkenCikma",
         "03.03.2026 | 000101 | Ahmet Yılmaz | Üretim | Normal Mesai | 08:25 | 18:30 | 0:25 | \n"
         "05.03.2026 | 000101 | Ahmet Yılmaz | Üretim | Normal Mesai | 07:55 | 16:30 |  | 0:30\n"
         "04.03.2026 | 000127 | Gökhan Can | Depo ve Sevkiyat | Sabah Vardiyası | 07:30 | 15:00 | 0:30 | \n"
         "Toplam | 0:55 | 0:30"},
        {"GunlukGecisListesi",
         "02.03.2026 | 08:05:00 | 000101 | Ahmet Yılmaz | Ana Giriş | Ana Kapı Giriş | Giriş | İzin verildi\n"
         "02.03.2026 | 12:00:00 | 000101 | Ahmet Yılmaz | Ana Giriş | Ana Kapı Çıkış | Çıkış | İzin verildi\n"
         "02.03.2026 | 12:40:00 * | 000101 | Ahmet Yılmaz | Ana Giriş | Ana Kapı Giriş | Giriş | İzin verildi\n"
         "02.03.2026 | 17:00:00 | 000101 | Ahmet Yılmaz | Ana Giriş | Ana Kapı Çıkış | Çıkış | İzin verildi\n"
         "03.03.2026 | 07:02:00 | 000127 | Gökhan Can | Ana Giriş | Ana Kapı Giriş | Giriş | İzin verildi\n"
         "03.03.2026 | 10:00:00 | 000127 | Gökhan Can | Ana Giriş | Ana Kapı Çıkış | Çıkış | İzin verildi\n"
         "03.03.2026 | 11:30:00 | 000127 | Gökhan Can | Ana Giriş | Ana Kapı Giriş | Giriş | İzin verildi\n"
         "03.03.2026 | 16:00:00 | 000127 | Gökhan Can | Ana Giriş | Ana Kapı Çıkış | Çıkış | İzin verildi"},
        {"ReddedilenGecisler",
         "Kapıdan Geçiş Yetkisi Yok (1)\n"
         " | 03.03.2026 | 09:00:00 | 000127 | Gökhan Can | Fabrika Binası | Fabrika Giriş"},
        {"MolaKullanimi",
         "02.03.2026 | 000101 | Ahmet Yılmaz | Üretim | 1 | 0:40 | Uygun\n"
         "03.03.2026 | 000127 | Gökhan Can | Depo ve Sevkiyat | 1 | 1:30 | Süre aşıldı"},
        {"ZiyaretciListesi",
         "03.03.2026 10:15 | 03.03.2026 11:40 | 1:25 | Serdar Öncel | Uludağ Makine | Ahmet Yılmaz | Üretim | 900002 | 16 BRS 204 | 2"},
    };
    // If two entries share an ipucu, the loop below keeps the last file.
    const QList<RaporOgesi> raporlar = RaporlariYukle(program);
    for (const auto& b : beklenen) {
        SCOPED_TRACE(b.rapor);
        QString dosya;
        for (const RaporOgesi& o : raporlar)
            if (o.ipucu == QLatin1String(b.rapor)) dosya = o.dosya;
        ASSERT_FALSE(dosya.isEmpty());
        const RaporSonucu r = RaporuCalistir(t.db(), dosya, secim, admin);
        ASSERT_TRUE(r.basarili()) << r.hata.toStdString();
        // HtmlTablolari splits the HTML into tables of cell texts; the row list is the last table,
        // after any heading tables.
        const QList<HtmlTablo> tablolar = HtmlTablolari(r.html());
        ASSERT_FALSE(tablolar.isEmpty());
        QStringList satirlar;
        // mid(baslikSatiri) skips the header rows, and joining the cells with " | " gives the same
        // layout as the expected text.
        for (const QStringList& s : tablolar.last().satirlar.mid(tablolar.last().baslikSatiri))
            satirlar << s.join(QStringLiteral(" | "));
        // The whole list is compared as one string, so a missing, extra or reordered row fails the
        // case.
        EXPECT_EQ(satirlar.join(QLatin1Char('\n')).toStdString(), b.satirlar);
    }
    // Clears the shared engine's variables, as the other test does.
    PhpMotoru::tek().degiskenleriTemizle();
}

} // namespace
