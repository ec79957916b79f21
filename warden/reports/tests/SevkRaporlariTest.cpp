// Every shipped report runs on the demo site without a PHP warning or notice, and its HTML is
// well formed (every opened element closed in order).
#include "RaporBasligi.h"
#include "RaporCalistir.h"
#include "RaporKatalogu.h"

#include "CoreApp.h"
#include "GrupYetkileri.h"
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

QString htmlHatasi(const QByteArray& html) {
    QTemporaryDir d;
    QFile f(d.filePath(QStringLiteral("r.html")));
    if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write");
    f.write(html);
    f.close();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(HtmlDenetimi), f.fileName()});
    p.waitForFinished(30000);
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll()).trimmed();
}

TEST(SevkRaporlari, RunCleanOnTheDemoSite) {
    ensureCoreApp();
    TestDatabase t(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    const QString program = TestDatabase::sourceFile(QString());
    const QList<RaporOgesi> raporlar = RaporlariYukle(program);
    ASSERT_GE(raporlar.size(), 9);
    const QString cikti = qEnvironmentVariable("SUITE_BIN_DIR", QStringLiteral(".")) + QStringLiteral("/../tests/reports");
    QDir().mkpath(cikti);

    RaporKimligi admin;
    admin.kullaniciId = 1;
    RaporKimligi ayse;
    ayse.kullaniciId = 2;
    ayse.tumGruplar = false;
    ayse.grupTipi = 2;
    GrupYetkiSonucu yetki;
    ASSERT_TRUE(GrupYetkileriniCoz(t.db(), 2, 2, &yetki));
    ayse.yetkiler = yetki.tablo;

    RaporSecimi secim;
    secim.bitis = QDate::currentDate().addDays(-1);
    secim.baslangic = secim.bitis.addDays(-30);
    secim.tumPersonel = true;
    for (const RaporOgesi& o : raporlar) {
        for (const RaporKimligi* k : {&admin, &ayse}) {
            SCOPED_TRACE((o.ipucu + QStringLiteral(" user ") + QString::number(k->kullaniciId)).toStdString());
            PhpMotoru::Ayarlar a;
            a.zamanSiniriSn = 60;
            int isaret = 0;
            a.ilerleme = [&](int) { ++isaret; };
            const RaporSonucu r = RaporuCalistir(t.db(), o.dosya, secim, *k, a);
            ASSERT_TRUE(r.basarili()) << r.hata.toStdString() << "\n" << r.php.cikti.left(2000).toStdString();
            for (const PhpHatasi& h : r.php.hatalar) ADD_FAILURE() << h.metin().toStdString();
            EXPECT_GT(isaret, 0);
            EXPECT_EQ(r.hesaplandi, RaporBasligiOku(o.dosya).hesapla);
            EXPECT_TRUE(r.php.cikti.contains("<table")) << r.php.cikti.left(500).toStdString();
            EXPECT_EQ(htmlHatasi(r.php.cikti), QString());
            if (k == &admin) {
                QFile f(cikti + QLatin1Char('/') + o.ipucu + QStringLiteral(".html"));
                if (f.open(QIODevice::WriteOnly)) f.write(r.php.cikti);
            }
        }
    }
    // One person of the selection only: the attendance rows hold that person alone.
    secim.tumPersonel = false;
    secim.gelen = QStringLiteral("('3')");
    const RaporSonucu r =
        RaporuCalistir(t.db(), RaporDosyasi(program, 20, QStringLiteral("PuantajOzeti")), secim, admin);
    ASSERT_TRUE(r.basarili()) << r.hata.toStdString();
    EXPECT_TRUE(r.php.cikti.contains("Mehmet Demir"));
    EXPECT_FALSE(r.php.cikti.contains("Ahmet Yılmaz"));
    EXPECT_EQ(t.db().scalar(QStringLiteral("select count(distinct PersonelID) from raporpersonelgun where KullaniciID=1")).toInt(), 1);

    // The scheduled run for a recipient computes with the recipient's visibility.
    const RaporSonucu g = GenelRaporal(t.db(), program, QStringLiteral("PuantajOzeti"), 2, secim.baslangic, secim.bitis, 2, false);
    ASSERT_TRUE(g.basarili()) << g.hata.toStdString();
    auto ad = [&](int departman) {
        return t.db().scalar(QStringLiteral("select concat(Adi, ' ', Soyadi) from personel where Departman=? order by id limit 1"),
                             {departman}).toString();
    };
    EXPECT_TRUE(g.html().contains(ad(1).toHtmlEscaped()));
    EXPECT_FALSE(g.html().contains(ad(3).toHtmlEscaped()));   // Muhasebe: assigned but not visible to ayse
    PhpMotoru::tek().degiskenleriTemizle();
}

} // namespace
