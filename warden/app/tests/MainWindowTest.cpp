// The main window: start-up settings, titles, commands gated by the login state, the registry of
// screens, help, the closing question.
#include "AppTestSupport.h"
#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "Komutlar.h"
#include "ProgramFolder.h"
#include "TAnaForm.h"
#include "THakkindaForm.h"
#include "TYardimForm.h"
#include "WardenGui.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QCloseEvent>
#include <gtest/gtest.h>

namespace {

using AppTest::BoxRecorder;
using AppTest::ProgramFolderFixture;

// Each test gets a fresh database with the shared tables and demo rows and its own program folder,
// and starts logged out, so windows built in one test never see another test's login or settings.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, ahead of any widget being constructed.
    static void SetUpTestSuite() { AppTest::ensureApp(); }
    void SetUp() override {
        // A database that could not be prepared stops the test here with its error text, rather
        // than failing later in window code.
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        // The login state is held by the static WardenOturum session, not by the window, so it is
        // cleared before every test.
        WardenOturum::girisTemizle();
    }
    // Records the credentials in the folder fixture, then builds the window with gosterinceGiris
    // turned off so the login runs only through the explicit GirisFormunuGoster call. EXPECT is
    // used rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    std::unique_ptr<TAnaForm> loggedIn(const QString& user, const QString& password) {
        folder.login(user, password, true, true);
        auto f = std::make_unique<TAnaForm>();
        f->gosterinceGiris = false;
        EXPECT_TRUE(f->GirisFormunuGoster());
        EXPECT_FALSE(f->programBitti());
        return f;
    }
    // Walks the whole navigation tree depth first and matches the command name stored in column 0
    // under Qt::UserRole + 1. Returns nullptr when no item carries that command.
    QTreeWidgetItem* navItem(TAnaForm& f, const QString& komut) {
        for (QTreeWidgetItemIterator it(f.navigasyon()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole + 1).toString() == komut) return *it;
        return nullptr;
    }
    // Finds the top-level menu by its visible text, then the action whose objectName is the
    // command name. Returns nullptr if either one is absent.
    QAction* menuAction(TAnaForm& f, const QString& menu, const QString& komut) {
        for (QAction* m : f.menuBar()->actions())
            if (m->text() == menu)
                for (QAction* a : m->menu()->actions())
                    if (a->objectName() == komut) return a;
        return nullptr;
    }
    // What running a command shows: "refused", "notice", the title of the screen it opened, or "".
    QString outcome(const std::function<void()>& run) {
        // The recorder is created before the command runs, so it captures every message box the
        // command raises.
        BoxRecorder boxes;
        const QString title = AppTest::withModal(run);
        // The refusal text is checked first, so a run that shows both a refusal and the notice
        // counts as "refused". If no box appears, the dialog title from withModal is returned, and
        // that title is empty when nothing opened.
        if (boxes.contains(QString::fromUtf8(MessageBoxes::RefusalText))) return QStringLiteral("refused");
        if (boxes.contains(QString::fromUtf8(EkranYokMetni))) return QStringLiteral("notice");
        return title;
    }
    TestDatabase tdb{TestDatabase::SharedTablesAndDemo};
    // Declared after tdb because its initializer reads tdb.params(), and members are built in
    // declaration order.
    ProgramFolderFixture folder{tdb.params()};
};

TEST_F(MainWindowTest, AdministratorOpensTheShellsScreens) {
    // QFile::copy does not overwrite an existing file, so this depends on the fresh folder not
    // having the page yet. Without the page, the text check below would have nothing to find.
    ASSERT_TRUE(QFile::copy(TestDatabase::sourceFile(QStringLiteral("Dosyalar/AnaSayfa.htm")),
                            folder.path() + QStringLiteral("/Dosyalar/AnaSayfa.htm")));
    auto f = loggedIn(QStringLiteral("admin"), QStringLiteral("admin123"));
    f->AnaSayfaGoster();
    EXPECT_TRUE(f->anaSayfa()->toPlainText().contains(QStringLiteral("hoş geldiniz")));
    f->show();
    AppTest::grab(f.get(), QStringLiteral("TAnaForm"));
    // The shell's own screens; every other subsystem's screens are checked with the registry
    // the program builds (warden/tests).
    for (const char* ad : {"SirketTanimAC", "DepartmanTanimAc", "BolumTanimAc", "DigerKod1TanimAc", "KullaniciAc"}) {
        SCOPED_TRACE(ad);
        const QString r = outcome([&] { f->komutCalistir(QLatin1String(ad)); });
        // Any real title is accepted here; the two checks after the loop pin the exact title for
        // two of the screens.
        EXPECT_FALSE(r.isEmpty() || r == QStringLiteral("notice") || r == QStringLiteral("refused")) << r.toStdString();
    }
    EXPECT_EQ(outcome([&] { f->komutCalistir(QStringLiteral("DepartmanTanimAc")); }),
              QStringLiteral("Depertman Tanımları"));
    EXPECT_EQ(outcome([&] { f->komutCalistir(QStringLiteral("KullaniciAc")); }),
              QStringLiteral("Kullanıcı Ayarları"));
    f->hide();
}

// "Yardım → Hakkında": program, the build's version, the server in use and the licences.
TEST_F(MainWindowTest, AboutBoxNamesVersionServerAndLicences) {
    auto f = loggedIn(QStringLiteral("ayse"), QStringLiteral("ayse123"));
    QString metin;
    // The second callback receives the modal dialog while it is still open. Its qobject_cast
    // yields null for any other dialog type, and an ASSERT inside a lambda returns only from the
    // lambda.
    const QString baslik = AppTest::withModal([&] { menuAction(*f, QStringLiteral("Yardım"), QLatin1String(Komut::Hakkinda))->trigger(); },
                                              [&](QDialog* d) {
                                                  auto* h = qobject_cast<THakkindaForm*>(d);
                                                  ASSERT_TRUE(h);
                                                  metin = h->metin();
                                                  AppTest::grab(d, QStringLiteral("THakkindaForm"));
                                              });
    EXPECT_EQ(baslik, QStringLiteral("Hakkında"));
    // SUITE_VERSION comes from the build, so the test follows whatever version is compiled in.
    EXPECT_TRUE(metin.contains(QStringLiteral("Sürüm: ") + QStringLiteral(SUITE_VERSION))) << metin.toStdString();
    // Built from the same connection parameters the test database uses, e.g. "host:3306,
    // veritabanı name".
    EXPECT_TRUE(metin.contains(QStringLiteral("%1:%2, veritabanı %3").arg(tdb.params().host).arg(tdb.params().port).arg(tdb.params().database)))
        << metin.toStdString();
    EXPECT_TRUE(metin.contains(QStringLiteral("MariaDB"))) << metin.toStdString();   // the server's own version
    for (const char* kutuphane : {"Qt 6", "PHP", "libcurl", "libxlsxwriter", "QtKeychain"})
        EXPECT_TRUE(metin.contains(QLatin1String(kutuphane))) << kutuphane;
}

TEST_F(MainWindowTest, RestrictedUserIsRefusedWhereTheFlagIsMissing) {
    auto f = loggedIn(QStringLiteral("ayse"), QStringLiteral("ayse123"));
    const QString refused = QStringLiteral("refused");
    // Terminal and door screens need AccessCihazAyarlari: navigation bar and menu alike.
    EXPECT_EQ(outcome([&] { f->navigasyon()->itemClicked(navItem(*f, QStringLiteral("AccessCihazAC")), 0); }),
              refused);
    EXPECT_EQ(outcome([&] { f->navigasyon()->itemClicked(navItem(*f, QStringLiteral("AC_KapiForm")), 0); }),
              refused);
    EXPECT_EQ(outcome([&] {
                  menuAction(*f, QStringLiteral("Tanımlamalar"), QStringLiteral("CihazTanimAC"))->trigger();
              }),
              refused);
    for (const char* ad : {"SirketTanimAC", "KullaniciAc", "GrupYetkiFormAC", "MolaTakipAyarAC", "AC_Ziyaretci"}) {
        SCOPED_TRACE(ad);
        // Confirms the name is in the command table before expecting a refusal for it.
        ASSERT_TRUE(komutTanimi(QLatin1String(ad)));
        EXPECT_EQ(outcome([&] { f->komutCalistir(QLatin1String(ad)); }), refused);
    }
    EXPECT_EQ(outcome([&] {
                  menuAction(*f, QStringLiteral("Araçlar"), QLatin1String(Komut::Yedekleme))->trigger();
              }),
              refused);
    // These open for every user.
    for (const char* ad :
         {"AC_OnlineHareketler", "RaporAC", "AC_OtomatikIslemler", "PersonelAC"}) {
        SCOPED_TRACE(ad);
        // Only "not refused" is checked, so both an opened screen and the "no screen" notice pass.
        EXPECT_NE(outcome([&] { f->komutCalistir(QLatin1String(ad)); }), refused);
    }
    bool helpOpened = false;
    // The document opener is replaced so that YardimAC launches nothing outside the test; this one
    // just reports success.
    f->belgeAc = [&](const QString&) { return helpOpened = true; };
    EXPECT_NE(outcome([&] { f->komutCalistir(QStringLiteral("YardimAC")); }), refused);
}

TEST_F(MainWindowTest, StartUpSettingsAndTitles) {
    // One row of the startup settings table. A null pointer leaves the key out of the settings
    // file; the three flags are the expected visibility of the two navigation groups and the Excel
    // import button.
    struct Case {
        const char* transfer; // nullptr: key absent
        const char* mola;
        const char* test;
        bool transferShown, molaShown, exceldenShown;
    };
    // In the third case MolaTakip is "2", and the break-tracking group stays hidden, so only "1"
    // shows it.
    const Case cases[] = {{nullptr, nullptr, nullptr, false, false, false},
                          {"1", "1", "1", true, true, true},
                          {"0", "2", "0", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transfer ? c.transfer : "absent");
        // Each case uses a separate folder so that keys written in one case cannot leak into the
        // next.
        ProgramFolderFixture own(tdb.params());
        if (c.transfer)
            own.write(QStringLiteral("Ayarlar"), QStringLiteral("Transfer"), QLatin1String(c.transfer));
        if (c.mola)
            own.write(QStringLiteral("MolaTakip"), QStringLiteral("MolaTakip"), QLatin1String(c.mola));
        if (c.test) own.write(QStringLiteral("Ayarlar"), QStringLiteral("TestButon"), QLatin1String(c.test));
        TAnaForm f;
        // isHidden reports an explicit hide even though the window itself is never shown.
        EXPECT_EQ(!f.navigasyonGrubu(QStringLiteral("Veri Transferi"))->isHidden(), c.transferShown);
        EXPECT_EQ(!f.navigasyonGrubu(QStringLiteral("Mola Takip Ayarları"))->isHidden(), c.molaShown);
        EXPECT_EQ(f.exceldenAlButonu()->isVisible(), c.exceldenShown);
        // Kept keys are written with their defaults; plain keys are not.
        EXPECT_EQ(own.read(QStringLiteral("Ayarlar"), QStringLiteral("Transfer")),
                  c.transfer ? QLatin1String(c.transfer) : QStringLiteral("0"));
        // A key that is not written reads back as "<missing>". For example, in the first case
        // Transfer reads back as "0" while YedeklemeSaati and TestButon read "<missing>".
        EXPECT_EQ(own.read(QStringLiteral("Ayarlar"), QStringLiteral("YedeklemeSaati")),
                  QStringLiteral("<missing>"));
        EXPECT_EQ(own.read(QStringLiteral("Ayarlar"), QStringLiteral("GirisSTR")), QStringLiteral("1"));
        EXPECT_EQ(own.read(QStringLiteral("Ayarlar"), QStringLiteral("TestButon")),
                  c.test ? QLatin1String(c.test) : QStringLiteral("<missing>"));
        // Without Dosyalar/Program.ini the default titles.
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvasta Warden"));
        // Only the prefix is checked, since the version text comes from the build.
        EXPECT_TRUE(f.panel(2)->text().startsWith(QStringLiteral("Versiyon : ")));
    }
    // The file uses a [Basliklar] section with CRLF line endings. Its keys feed the title and
    // panels 2 to 4.
    QFile ini(folder.path() + QStringLiteral("/Dosyalar/Program.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Basliklar]\r\nProgramBasligi=Deneme Warden\r\nVersiyon=9.9\r\nFirma=Firma "
              "A.\xde.\r\nTelefon=555\r\n");
    ini.close();
    // Points the program at the fixture's folder, where Program.ini was just written, before the
    // window is built.
    ProgramFolder::set(folder.path());
    TAnaForm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Deneme Warden"));
    // Panel 2 puts "Versiyon : " in front of the ini value, while panels 3 and 4 show their values
    // as they are.
    EXPECT_EQ(f.panel(2)->text(), QStringLiteral("Versiyon : 9.9"));
    EXPECT_EQ(f.panel(3)->text(), QStringLiteral("Firma A.Ş."));
    EXPECT_EQ(f.panel(4)->text(), QStringLiteral("555"));
}

TEST_F(MainWindowTest, OtherCodeCommandsTakeTheirTitlesAtLogin) {
    // The LIKE pattern matches every digerkod…basligi row, so no demo title interferes. After the
    // insert, code 1 has a title, code 3 has an empty one and code 2 has none.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from genel_ayarlar where Alan like 'digerkod%basligi'")));
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR) values "
                                            "('digerkod1basligi', 'Proje'), ('digerkod3basligi', '')")));
    auto f = loggedIn(QStringLiteral("admin"), QStringLiteral("admin123"));
    EXPECT_EQ(f->komut(QStringLiteral("DigerKod1TanimAc"))->text(), QStringLiteral("Proje Tanımları"));
    // A missing title row falls back to the numbered default name.
    EXPECT_EQ(navItem(*f, QStringLiteral("DigerKod2TanimAc"))->text(0),
              QStringLiteral("Diğer Kod 2 Tanımları"));
    // An empty title is still used, not replaced by the default: "" + " Tanımları" gives the
    // leading space.
    EXPECT_EQ(f->komut(QStringLiteral("DigerKod3TanimAc"))->text(), QStringLiteral(" Tanımları"));
    EXPECT_EQ(outcome([&] { f->komutCalistir(QStringLiteral("DigerKod1TanimAc")); }),
              QStringLiteral("Proje Tanımları"));
}

TEST_F(MainWindowTest, HelpOpensTheFirstDocumentThatExists) {
    auto f = loggedIn(QStringLiteral("ayse"), QStringLiteral("ayse123"));
    QStringList opened;
    f->belgeAc = [&](const QString& yol) {
        opened << yol;
        return true;
    };
    f->komutCalistir(QStringLiteral("YardimAC"));
    // With no help document in Dosyalar, the opener is never called.
    EXPECT_TRUE(opened.isEmpty()); // none: nothing happens
    // The first pass creates only YARDIM.pdf, so that file is opened. The second pass adds
    // Yardım.pdf, which is then opened even though YARDIM.pdf is still there, so Yardım.pdf comes
    // first in the search. QFile's destructor closes each empty file.
    for (const char* ad : {"YARDIM.pdf", "Yardım.pdf"}) {
        QFile d(folder.path() + QStringLiteral("/Dosyalar/") + QString::fromUtf8(ad));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        f->komutCalistir(QStringLiteral("YardimAC"));
    }
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/Dosyalar/YARDIM.pdf")));
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("/Dosyalar/Yardım.pdf")));
}

// On a computer where nothing opens the guide's document, "Yardım" shows the guide itself, or
// says what is missing, instead of doing nothing.
TEST_F(MainWindowTest, HelpWithoutADocumentViewer) {
    auto f = loggedIn(QStringLiteral("ayse"), QStringLiteral("ayse123"));
    // This opener fails for every path, as on a computer without a PDF viewer.
    f->belgeAc = [](const QString&) { return false; };
    QFile pdf(folder.path() + QStringLiteral("/Dosyalar/Yardım.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    {
        BoxRecorder boxes;
        // With only the PDF present and nothing able to open it, no dialog opens and exactly one
        // box explains why.
        EXPECT_EQ(AppTest::withModal([&] { f->komutCalistir(QStringLiteral("YardimAC")); }), QString());
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("açan bir program yok"))) << boxes.boxes[0].text.toStdString();
    }
    // The guide page is taken from the directory named by the SUITE_SOURCE_DIR environment
    // variable. Once it is present, the failed PDF open falls back to the in-program guide window.
    ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("SUITE_SOURCE_DIR")) + QStringLiteral("/Dosyalar/Yardım.htm"),
                            folder.path() + QStringLiteral("/Dosyalar/Yardım.htm")));
    QString metin;
    const QString baslik = AppTest::withModal([&] { f->komutCalistir(QStringLiteral("YardimAC")); }, [&](QDialog* d) {
        auto* y = qobject_cast<TYardimForm*>(d);
        ASSERT_NE(y, nullptr);
        metin = y->sayfa()->toPlainText();
        AppTest::grab(d, QStringLiteral("TYardimForm"));
    });
    EXPECT_EQ(baslik, QStringLiteral("Yardım"));
    EXPECT_TRUE(metin.contains(QStringLiteral("Norvasta Warden Kullanım Kılavuzu"))) << metin.toStdString();
}

TEST_F(MainWindowTest, ClosingAsksAndNoKeepsRunning) {
    auto f = loggedIn(QStringLiteral("admin"), QStringLiteral("admin123"));
    f->show();
    {
        // This recorder answers the closing question with no, so the window must stay visible.
        BoxRecorder no(false);
        f->komutCalistir(QStringLiteral("CikisAC"));
        ASSERT_EQ(no.boxes.size(), 1);
        EXPECT_EQ(no.boxes[0].caption, QStringLiteral("Çıkış"));
        EXPECT_EQ(no.boxes[0].text, QStringLiteral("Programdan çıkmak istediğinize eminmisiniz?"));
        EXPECT_TRUE(f->isVisible());
    }
    // Kept alive until the test ends, so the close() below, which asks the same question, gets a
    // yes.
    BoxRecorder yes(true);
    f->close();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(MainWindowTest, ChangingUserCancelledKeepsTheOldState) {
    auto f = loggedIn(QStringLiteral("admin"), QStringLiteral("admin123"));
    // The prepared login ends in the rejected form below, so the switch is cancelled. The old user
    // stays logged in and the program keeps running.
    folder.login(QStringLiteral("admin"), QStringLiteral("admin123"), true, false);
    f->girisFormuGoster = [](TGirisForm&) { return int(QDialog::Rejected); };
    f->komutCalistir(QLatin1String(Komut::KullaniciDegistir));
    EXPECT_FALSE(f->programBitti());
    EXPECT_EQ(WardenOturum::giris().kullaniciAdi, QStringLiteral("admin"));
    // A second login as another user replaces the whole state.
    folder.login(QStringLiteral("ayse"), QStringLiteral("ayse123"), true, true);
    f->komutCalistir(QLatin1String(Komut::KullaniciDegistir));
    EXPECT_EQ(WardenOturum::giris().kullaniciAdi, QStringLiteral("ayse"));
    // The user panel text starts with a space.
    EXPECT_EQ(f->panel(1)->text(), QStringLiteral(" Kullanıcı : ayse"));
}

// A switch closes what the previous user had open before the next one logs in; a window that
// will not close stops the switch. After a cancelled switch (no connection) a screen gives one
// Turkish notice instead of the data layer's errors.
TEST_F(MainWindowTest, SwitchingUserClosesThePreviousUsersWindows) {
    auto f = loggedIn(QStringLiteral("admin"), QStringLiteral("admin123"));
    f->show();
    // A plain top-level window with a title, standing for a report the previous user left open.
    QWidget rapor;
    rapor.setWindowTitle(QStringLiteral("Personel Özlük Raporu"));
    rapor.show();
    // Ignores every close event, so closing it always fails.
    struct KapanmayanPencere : QWidget {
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    auto kapanmayan = std::make_unique<KapanmayanPencere>();
    kapanmayan->show();
    folder.login(QStringLiteral("ayse"), QStringLiteral("ayse123"), true, true);
    // The window that will not close stops the switch: admin stays logged in and the connection
    // stays open.
    f->komutCalistir(QLatin1String(Komut::KullaniciDegistir));
    EXPECT_EQ(WardenOturum::giris().kullaniciAdi, QStringLiteral("admin"));
    EXPECT_TRUE(WardenOturum::db().isOpen());

    // Destroying the blocker lets the next switch close the report, keep the main window and log
    // ayse in.
    kapanmayan.reset();
    f->komutCalistir(QLatin1String(Komut::KullaniciDegistir));
    EXPECT_FALSE(rapor.isVisible());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(WardenOturum::giris().kullaniciAdi, QStringLiteral("ayse"));

    folder.login(QStringLiteral("ayse"), QStringLiteral("ayse123"), true, false);
    f->girisFormuGoster = [](TGirisForm&) { return int(QDialog::Rejected); };
    // The switch is cancelled after the previous connection was dropped, so no database is open
    // afterwards.
    f->komutCalistir(QLatin1String(Komut::KullaniciDegistir));
    EXPECT_FALSE(WardenOturum::db().isOpen());
    bool acildi = false;
    // EkranAc refuses to open the screen and does not call the factory. It shows only the
    // connection notice.
    EkranKaydet(QStringLiteral("TestEkrani_Baglanti"), [&](QWidget*) { acildi = true; });
    BoxRecorder kutular;
    EXPECT_FALSE(EkranAc(QStringLiteral("TestEkrani_Baglanti"), f.get()));
    EXPECT_FALSE(acildi);
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes[0].text, QString::fromUtf8(BaglantiYokMetni));
}

TEST_F(MainWindowTest, RegisteredScreenReplacesTheNotice) {
    auto f = loggedIn(QStringLiteral("admin"), QStringLiteral("admin123"));
    const QString komut = QStringLiteral("AC_OnlineHareketler");
    // The notice is expected only when no screen is registered for this command yet.
    const bool before = EkranKayitli(komut);
    if (!before) {
        EXPECT_EQ(outcome([&] { f->komutCalistir(komut); }), QStringLiteral("notice"));
    }
    QWidget* seenParent = nullptr;
    EkranKaydet(QStringLiteral("TestEkrani_Yok"), [&](QWidget* p) { seenParent = p; });
    // EkranAc calls the registered factory with the window passed as parent and returns true.
    EXPECT_TRUE(EkranAc(QStringLiteral("TestEkrani_Yok"), f.get()));
    EXPECT_EQ(seenParent, f.get());
}

} // namespace

namespace {
// Before the login the window names a settings file it cannot use, and warns about a password
// others can read; a sound owner-only file passes without a box.
TEST_F(MainWindowTest, SettingsFileCheckedBeforeTheLogin) {
    const QString ini = folder.ayarlarIni();
    // An owner-only file passes with no box.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        BoxRecorder boxes;
        EXPECT_TRUE(WardenGui::ayarDosyasiniDenetle(nullptr));
        EXPECT_TRUE(boxes.boxes.isEmpty());
    }
    // Read access for others still passes, but one box appears with the chmod 600 advice.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadOther));
    {
        BoxRecorder boxes;
        EXPECT_TRUE(WardenGui::ayarDosyasiniDenetle(nullptr));
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("chmod 600")));
    }
    // The file is replaced by a directory of the same name, so the check fails and its box names
    // the path.
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini));
    {
        BoxRecorder boxes;
        EXPECT_FALSE(WardenGui::ayarDosyasiniDenetle(nullptr));
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_TRUE(boxes.boxes[0].text.contains(ini)) << boxes.boxes[0].text.toStdString();
    }
    // Removes the directory that stands where the settings file used to be.
    QDir(ini).removeRecursively();
}
} // namespace
