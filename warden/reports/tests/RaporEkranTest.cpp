// The report screens on the demo site, offscreen: a report run from the catalogue, saving,
// the personnel list report with its visibility, the address dialog.
#include "AppTestSupport.h"
#include "MultiSelectCombo.h"
#include "RaporMail.h"
#include "TMailAdresSecimForm.h"
#include "TOzlukRaporForm.h"
#include "TRaporForm.h"
#include "TRaporSecimForm.h"

#include "GirisDurumu.h"
#include "ProgramFolder.h"
#include "RaporCalistir.h"
#include "RaporKatalogu.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class RaporEkranTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    QFile::copy(pdf.fileName(), qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/../tests/png/reports_AylikPuantaj.pdf"));

    // Mail without the scheduled reports' mail client: the user is told.
    RaporMailGondericiAyarla({});
    AppTest::withModal([&] { f.EPostaGonder(); }, [](QDialog* d) {
        auto* m = qobject_cast<TMailAdresSecimForm*>(d);
        ASSERT_TRUE(m);
        m->kullanicilar()->setCheckedShortTexts({QStringLiteral("1"), QStringLiteral("2")});
        EXPECT_EQ(m->adresler(), (QStringList{QStringLiteral("bilgiislem@anadolutekstil.example"),
                                              QStringLiteral("ayse.kaya@anadolutekstil.example")}));
        AppTest::grab(m, QStringLiteral("reports_TMailAdresSecimForm"));
        m->accept();
    });
    EXPECT_TRUE(kutular.contains(QString::fromUtf8(MailAyarliDegilMetni)));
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
    // Closing wrote the layout; a new window starts with the same columns.
    TOzlukRaporForm ikinci;
    EXPECT_EQ(ikinci.rapor().gorunenKolonlar().size(), 4);
}

// Every shipped report as the viewer shows it, saved as a picture to look at.
TEST_F(RaporEkranTest, ShippedReportsInTheViewer) {
    ASSERT_TRUE(AppTest::loginAs(m_db.params(), QStringLiteral("admin"), QStringLiteral("admin123")));
    RaporSecimi s;
    s.baslangic = QDate::currentDate().addDays(-30);
    s.bitis = QDate::currentDate();
    s.tumPersonel = true;
    QTextBrowser b;
    b.resize(1100, 900);
    for (const RaporOgesi& o : RaporlariYukle(TestDatabase::sourceFile(QString()))) {
        const RaporSonucu r = RaporuCalistir(WardenOturum::db(), o.dosya, s, OturumKimligi());
        ASSERT_TRUE(r.basarili()) << r.hata.toStdString();
        b.setHtml(r.html());
        AppTest::grab(&b, QStringLiteral("reports_") + o.ipucu);
    }
}

} // namespace
