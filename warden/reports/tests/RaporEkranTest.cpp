// The report screens on the demo site, offscreen: a report run from the catalogue, saving,
// the personnel list report with its visibility, the address dialog, and the pages every road to
// paper makes (one browser engine: PDF file, printer, preview).
#include "AppTestSupport.h"
#include "MultiSelectCombo.h"
#include "RaporMail.h"
#include "RaporOnizleme.h"
#include "TMailAdresSecimForm.h"
#include "TOzlukRaporForm.h"
#include "TRaporForm.h"
#include "TRaporSecimForm.h"

#include "GirisDurumu.h"
#include "OzlukRaporu.h"
#include "ProgramFolder.h"
#include "RaporCalistir.h"
#include "RaporKatalogu.h"
#include "RaporSayfasi.h"

#include <QCheckBox>
#include <QTimer>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QEventLoop>
#include <QPdfDocument>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QWebEngineView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// What poppler reads from a PDF: "pdfinfo" fields or the text with its layout.
QString pdfBilgisi(const QString& dosya) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {dosya});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
QString pdfAlani(const QString& dosya, const QString& alan) {
    const QRegularExpression r(QStringLiteral("^%1:\\s*(.*)$").arg(alan), QRegularExpression::MultilineOption);
    return r.match(pdfBilgisi(dosya)).captured(1).trimmed();
}
// A4 landscape as poppler reports it (Chromium writes 841.92 x 594.96 points).
bool a4Yatay(const QString& dosya) {
    return pdfAlani(dosya, QStringLiteral("Page size")).contains(QRegularExpression(QStringLiteral("^84[12][.0-9]* x 59[45]")));
}
QString pdfMetni(const QString& dosya) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), dosya, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
// The first page as a picture to look at.
void ilkSayfaPng(const QString& pdf, const QString& ad) {
    const QString klasor = qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/../tests/png");
    QDir().mkpath(klasor);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-singlefile"), pdf, klasor + QLatin1Char('/') + ad});
    p.waitForFinished(30000);
}

// A workbook as text: "sheet=NAME" lines, then "REF=VALUE|FORMAT" for the cells of the first sheet.
QStringList xlsxHucreleri(const QString& dosya) {
    const char* betik = R"(
import sys, zipfile, xml.etree.ElementTree as ET
m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
z = zipfile.ZipFile(sys.argv[1])
for s in ET.fromstring(z.read('xl/workbook.xml')).iter(m + 'sheet'): print('sheet=' + s.get('name'))
ss = [''.join(t.text or '' for t in si.iter(m + 't')) for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(m + 'si')]
st = ET.fromstring(z.read('xl/styles.xml'))
fmts = {int(n.get('numFmtId')): n.get('formatCode') for n in st.iter(m + 'numFmt')}
xfs = [int(x.get('numFmtId', 0)) for x in st.find(m + 'cellXfs')]
for c in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter(m + 'c'):
    v = c.find(m + 'v')
    if v is None: continue
    f = fmts.get(xfs[int(c.get('s', 0))], '')
    print('%s=%s%s' % (c.get('r'), ss[int(v.text)] if c.get('t') == 's' else v.text, '|' + f if f else ''))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(betik), dosya});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class RaporEkranTest : public ::testing::Test {
protected:
    void SetUp() override {
        RaporMotoru::hazirla();
        AppTest::ensureApp();
        ASSERT_TRUE(m_db.ok()) << m_db.error().toStdString();
        m_klasor = std::make_unique<AppTest::ProgramFolderFixture>(m_db.params());
        // The shipped reports in the program folder.
        QDir().mkpath(m_klasor->path() + QStringLiteral("/Raporlar/Access"));
        for (const char* f : {"_ortak.inc", "Access/PuantajOzeti.php", "Access/AylikPuantaj.php"})
            QFile::copy(TestDatabase::sourceFile(QStringLiteral("Raporlar/") + QString::fromLatin1(f)),
                        m_klasor->path() + QStringLiteral("/Raporlar/") + QString::fromLatin1(f));
    }
    TestDatabase m_db{TestDatabase::SharedTablesAndDemo};
    std::unique_ptr<AppTest::ProgramFolderFixture> m_klasor;
};

TEST_F(RaporEkranTest, ReportFromTheCatalogueSavedAndPrinted) {
    ASSERT_TRUE(AppTest::loginAs(m_db.params(), QStringLiteral("admin"), QStringLiteral("admin123")));
    AppTest::BoxRecorder kutular;
    TRaporForm f;
    f.show();
    ASSERT_EQ(f.raporlar().size(), 2);
    EXPECT_EQ(f.katalog()->topLevelItem(2)->child(0)->text(0), QStringLiteral("Personel Özlük Raporu"));
    const RaporOgesi* aylik = nullptr;
    for (const RaporOgesi& o : f.raporlar())
        if (o.ipucu == QLatin1String("AylikPuantaj")) aylik = &o;
    ASSERT_TRUE(aylik);

    // Without a selection the run stops with the warning.
    AppTest::withModal([&] { f.RaporaTikla(*aylik); }, [](QDialog* d) { d->accept(); });
    EXPECT_TRUE(kutular.contains(QStringLiteral("Personel seçimini yapmadınız. Lütfen rapor almak istediğiniz personelleri seçin.")));
    EXPECT_FALSE(f.onizlemeButonu()->isEnabled());

    const QString baslik = AppTest::withModal([&] { f.RaporaTikla(*aylik); }, [](QDialog* d) {
        auto* s = qobject_cast<TRaporSecimForm*>(d);
        ASSERT_TRUE(s);
        s->baslangicKutusu()->setDate(QDate::currentDate().addDays(-30));
        s->bitisKutusu()->setDate(QDate::currentDate().addDays(-1));
        s->tumPersonel()->setChecked(true);
        AppTest::grab(s, QStringLiteral("reports_TRaporSecimForm"));
        s->accept();
    });
    EXPECT_EQ(baslik, QStringLiteral("Rapor Parametrelerini Seç"));
    EXPECT_TRUE(f.belge().contains(QStringLiteral("Aylık Puantaj Çizelgesi")));
    EXPECT_TRUE(f.belge().contains(QStringLiteral("Ahmet Yılmaz")));
    EXPECT_TRUE(f.onizlemeButonu()->isEnabled());
    f.resize(1200, 760);
    AppTest::grab(&f, QStringLiteral("reports_TRaporForm"));

    QString hata;
    const QString ad = m_klasor->path() + QStringLiteral("/rapor.xls");
    ASSERT_TRUE(f.raporuKaydet(ad, 0, &hata)) << hata.toStdString();
    EXPECT_TRUE(QFile::exists(ad + QStringLiteral(".xls")));   // the extension is always appended
    ASSERT_TRUE(f.raporuKaydet(m_klasor->path() + QStringLiteral("/rapor"), 3, &hata)) << hata.toStdString();
    QFile pdf(m_klasor->path() + QStringLiteral("/rapor.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 5000);
    pdf.close();
    EXPECT_EQ(pdfAlani(pdf.fileName(), QStringLiteral("Title")), QStringLiteral("Aylık Puantaj Çizelgesi"));
    EXPECT_TRUE(a4Yatay(pdf.fileName())) << pdfBilgisi(pdf.fileName()).toStdString();
    ilkSayfaPng(pdf.fileName(), QStringLiteral("reports_AylikPuantaj_pdf"));
    // "Önizleme" shows the pages of that PDF: as many, each drawn the same.
    {
        const std::unique_ptr<RaporOnizlemeForm> o = f.onizlemeFormu();
        EXPECT_EQ(o->windowTitle(), QStringLiteral("Önizleme - Aylık Puantaj Çizelgesi"));
        ASSERT_TRUE(o->bekle()) << o->hata().toStdString();
        QPdfDocument kayitli;
        ASSERT_EQ(kayitli.load(pdf.fileName()), QPdfDocument::Error::None);
        ASSERT_EQ(o->belge()->pageCount(), kayitli.pageCount());
        for (int i = 0; i < kayitli.pageCount(); ++i)
            EXPECT_EQ(o->belge()->render(i, QSize(842, 595)), kayitli.render(i, QSize(842, 595))) << "page " << i;
        o->show();
        QEventLoop sayfalar;   // the view draws its pages in the background
        QTimer::singleShot(1500, &sayfalar, &QEventLoop::quit);
        sayfalar.exec();
        AppTest::grab(o.get(), QStringLiteral("reports_RaporOnizlemeForm"));
    }
    // The window opens modally and busy at once, the PDF following.
    EXPECT_EQ(AppTest::withModal([&] { f.Onizleme(); }), QStringLiteral("Önizleme - Aylık Puantaj Çizelgesi"));
    ASSERT_TRUE(f.raporuKaydet(m_klasor->path() + QStringLiteral("/rapor"), 4, &hata)) << hata.toStdString();
    QFile xlsx(m_klasor->path() + QStringLiteral("/rapor.xlsx"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xlsx.read(2).startsWith("PK"));   // a workbook (zip), not HTML under another name
    // The sheet is named and headed by the report, and hours are numbers shown as [h]:mm.
    const QStringList hucreler = xlsxHucreleri(xlsx.fileName());
    EXPECT_TRUE(hucreler.contains(QStringLiteral("sheet=Aylık Puantaj Çizelgesi"))) << hucreler.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(hucreler.contains(QStringLiteral("A1=Aylık Puantaj Çizelgesi")));
    EXPECT_EQ(hucreler.filter(QRegularExpression(QStringLiteral("^A2=Dönem: \\d\\d\\.\\d\\d\\.\\d{4} - "))).size(), 1);
    EXPECT_TRUE(hucreler.contains(QStringLiteral("A4=Kart No")));
    EXPECT_FALSE(hucreler.filter(QRegularExpression(QStringLiteral("=[0-9.]+\\|\\[h\\]:mm$"))).isEmpty());
    EXPECT_TRUE(hucreler.filter(QRegularExpression(QStringLiteral("=\\d+:\\d\\d$"))).isEmpty());   // no hours left as text

    // Mail without the scheduled reports' mail client: the user is told.
    RaporMailGondericiAyarla({});
    AppTest::withModal([&] { f.EPostaGonder(); }, [](QDialog* d) {
        auto* m = qobject_cast<TMailAdresSecimForm*>(d);
        ASSERT_TRUE(m);
        m->kullanicilar()->setCheckedShortTexts({QStringLiteral("1"), QStringLiteral("2")});
        // Several typed addresses are recipients of their own; one already listed is not doubled.
        m->digerAdresler()->setText(QStringLiteral(" a@firma.com.tr; b@firma.com.tr,c@firma.com.tr  ayse.kaya@anadolutekstil.example"));
        EXPECT_EQ(m->adresler(), (QStringList{QStringLiteral("bilgiislem@anadolutekstil.example"),
                                              QStringLiteral("ayse.kaya@anadolutekstil.example"), QStringLiteral("a@firma.com.tr"),
                                              QStringLiteral("b@firma.com.tr"), QStringLiteral("c@firma.com.tr")}));
        AppTest::grab(m, QStringLiteral("reports_TMailAdresSecimForm"));
        m->accept();
    });
    EXPECT_TRUE(kutular.contains(QString::fromUtf8(MailAyarliDegilMetni)));

    // A refused address does not stop the others; the user learns which one failed.
    QStringList gonderilen;
    RaporMailGondericiAyarla([&](const QString& adres, const QString&, const QString&, QString* neden) {
        if (adres.startsWith(QLatin1String("ret"))) {
            *neden = QStringLiteral("550 alıcı reddedildi");
            return false;
        }
        gonderilen << adres;
        return true;
    });
    kutular.boxes.clear();
    AppTest::withModal([&] { f.EPostaGonder(); }, [](QDialog* d) {
        qobject_cast<TMailAdresSecimForm*>(d)->digerAdresler()->setText(QStringLiteral("a@x.com ret@x.com;c@x.com"));
        d->accept();
    });
    RaporMailGondericiAyarla({});
    EXPECT_EQ(gonderilen, (QStringList{QStringLiteral("a@x.com"), QStringLiteral("c@x.com")}));
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_TRUE(kutular.boxes[0].text.contains(QStringLiteral("Rapor 2 adrese gönderildi.")));
    EXPECT_TRUE(kutular.boxes[0].text.contains(QStringLiteral("ret@x.com: 550 alıcı reddedildi")));
}

TEST_F(RaporEkranTest, PersonnelListHidesSalaryWithoutPermission) {
    ASSERT_TRUE(AppTest::loginAs(m_db.params(), QStringLiteral("ayse"), QStringLiteral("ayse123")));
    TOzlukRaporForm f;
    f.show();
    // Columns ticked in the chooser join the grid in the chooser's order.
    for (int i = 0; i < f.kolonSecici()->count(); ++i) {
        QListWidgetItem* it = f.kolonSecici()->item(i);
        const QString b = it->text();
        const QStringList secilen{QStringLiteral("Kart No"), QStringLiteral("Adı"), QStringLiteral("Aylık Ücreti"),
                                  QStringLiteral("TC Kimlik No")};
        it->setCheckState(secilen.contains(b) ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_EQ(f.grid()->model()->columnCount(), 4);
    f.PersonelSecimi(QStringLiteral("('1','2')"));
    ASSERT_EQ(f.grid()->model()->rowCount(), 2);
    AppTest::grab(&f, QStringLiteral("reports_TOzlukRaporForm"));
    f.RaporCikar();
    const QString html = f.belge();
    EXPECT_TRUE(html.contains(QStringLiteral("<b>2</b> adet personel listelendi.")));
    EXPECT_TRUE(html.contains(QStringLiteral("CLASS=\"Baslik\">0,00</P>")));   // no UcretGor for ayse
    EXPECT_FALSE(html.contains(QStringLiteral("22.104")));
    // On paper: an A4 landscape page with every chosen column readable as text.
    const QString pdf = m_klasor->path() + QStringLiteral("/ozluk.pdf");
    QString hata;
    ASSERT_TRUE(RaporSayfasi::tek().pdfYaz(html, pdf, &hata)) << hata.toStdString();
    EXPECT_EQ(pdfAlani(pdf, QStringLiteral("Title")), QStringLiteral("Personel Özlük Raporu"));
    EXPECT_TRUE(a4Yatay(pdf)) << pdfBilgisi(pdf).toStdString();
    const QString metin = pdfMetni(pdf);
    for (const char* b : {"Kart No", "Adı", "Aylık Ücreti", "TC Kimlik No", "2 adet personel listelendi."})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(b))) << b << "\n" << metin.toStdString();
    ilkSayfaPng(pdf, QStringLiteral("reports_OzlukRaporu_pdf"));
    // Closing wrote the layout; a new window starts with the same columns.
    TOzlukRaporForm ikinci;
    EXPECT_EQ(ikinci.rapor().gorunenKolonlar().size(), 4);
}

// The personnel list of the demo site (60 persons, the default columns) fills its second page to
// the foot: no empty page may follow.
TEST_F(RaporEkranTest, PersonnelListPdfHasNoEmptyPage) {
    ASSERT_TRUE(AppTest::loginAs(m_db.params(), QStringLiteral("admin"), QStringLiteral("admin123")));
    OzlukRaporu rapor(WardenOturum::db(), WardenOturum::giris());
    QString hata;
    ASSERT_TRUE(rapor.yukle(QString(), &hata)) << hata.toStdString();
    rapor.varsayilanDuzen();
    const QString pdf = m_klasor->path() + QStringLiteral("/ozluk-tum.pdf");
    ASSERT_TRUE(RaporSayfasi::tek().pdfYaz(rapor.html(QDateTime(QDate(2026, 12, 14), QTime(9, 0))), pdf, &hata))
        << hata.toStdString();
    const int sayfa = pdfAlani(pdf, QStringLiteral("Pages")).toInt();
    EXPECT_GE(sayfa, 2);
    for (int i = 1; i <= sayfa; ++i) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(i), QStringLiteral("-l"), QString::number(i), pdf,
                                              QStringLiteral("-")});
        p.waitForFinished(30000);
        EXPECT_FALSE(QString::fromUtf8(p.readAllStandardOutput()).trimmed().isEmpty()) << "page " << i << " of " << sayfa << " is empty";
    }
}

// Every shipped report on paper: the PDF file and the printer give the same pages, named after
// the report, with cells that stay apart; a picture of each first page to look at.
TEST_F(RaporEkranTest, ShippedReportsOnTheSamePagesEverywhere) {
    ASSERT_TRUE(AppTest::loginAs(m_db.params(), QStringLiteral("admin"), QStringLiteral("admin123")));
    RaporSecimi s;
    s.baslangic = QDate::currentDate().addDays(-30);
    s.bitis = QDate::currentDate();
    s.tumPersonel = true;
    for (const RaporOgesi& o : RaporlariYukle(TestDatabase::sourceFile(QString()))) {
        SCOPED_TRACE(o.ipucu.toStdString());
        const RaporSonucu r = RaporuCalistir(WardenOturum::db(), o.dosya, s, OturumKimligi());
        ASSERT_TRUE(r.basarili()) << r.hata.toStdString();
        const QString html = basliginla(r.html(), o.baslik);
        const QString pdf = m_klasor->path() + QLatin1Char('/') + o.ipucu + QStringLiteral(".pdf");
        QString hata;
        ASSERT_TRUE(RaporSayfasi::tek().pdfYaz(html, pdf, &hata)) << hata.toStdString();
        EXPECT_EQ(pdfAlani(pdf, QStringLiteral("Title")), o.baslik);
        ilkSayfaPng(pdf, QStringLiteral("reports_") + o.ipucu);
        if (o.ipucu == QLatin1String("GunlukGecisListesi")) {
            // Date and time are separate cells on paper, not "07.12.202607:30:00".
            const QString metin = pdfMetni(pdf);
            EXPECT_TRUE(metin.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}\\s+\\d\\d:\\d\\d:\\d\\d"))));
            EXPECT_FALSE(metin.contains(QRegularExpression(QStringLiteral("\\d{4}\\d\\d:\\d\\d:\\d\\d"))));
        }
        if (o.ipucu == QLatin1String("PuantajOzeti")) {
            EXPECT_TRUE(a4Yatay(pdf));
            // The preview shows the document's PDF and the printer gets its pages.
            RaporOnizlemeForm onizleme([&](QByteArray* veri, QString* e) { return RaporSayfasi::tek().pdf(html, veri, e); },
                                       o.baslik);
            ASSERT_TRUE(onizleme.bekle()) << onizleme.hata().toStdString();
            EXPECT_EQ(QString::number(onizleme.belge()->pageCount()), pdfAlani(pdf, QStringLiteral("Pages")));
            QPrinter yazici;
            yazici.setResolution(100);
            yazici.setOutputFormat(QPrinter::PdfFormat);
            const QString basili = m_klasor->path() + QStringLiteral("/yazici.pdf");
            yazici.setOutputFileName(basili);
            ASSERT_TRUE(onizleme.yazdir(&yazici, &hata)) << hata.toStdString();
            EXPECT_EQ(pdfAlani(basili, QStringLiteral("Pages")), pdfAlani(pdf, QStringLiteral("Pages")));
            EXPECT_TRUE(a4Yatay(basili)) << pdfBilgisi(basili).toStdString();
        }
    }
}

} // namespace
