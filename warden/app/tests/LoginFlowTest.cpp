// The login procedure of the main window: OtoLogin, the dialog, the three failures that end the
// program, and what is written back to Ayarlar.ini.
#include "AppTestSupport.h"
#include "GirisDurumu.h"
#include "TAnaForm.h"
#include "TGirisForm.h"
#include "TVeritabaniGirisForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using AppTest::BoxRecorder;
using AppTest::ProgramFolderFixture;

// Each test gets a fresh TestDatabase and program folder. Members are built in declaration order,
// and folder's initializer reads tdb.params(), so tdb must stay declared first.
class LoginFlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AppTest::ensureApp(); }
    // Two users on the full level '0': admin with password abc, and bos with an empty password.
    void SetUp() override {
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        ASSERT_TRUE(
            tdb.db().run(QStringLiteral("insert into kullanicilar (ID, Adi, Parola, ProgramYetkisi, "
                                        "GruplaraTamYetkili, YetkiGruplamaTipi) values "
                                        "(1, 'admin', 'abc', '0', 1, 2), (2, 'bos', '', '0', 1, 2)")));
        // The login state is cleared so a login left over from an earlier test cannot pass for one
        // made here.
        WardenOturum::girisTemizle();
    }
    // Runs the login of a fresh main window; the dialog (when shown) is filled by `fill` and
    // accepted, or cancelled when fill is empty.
    struct Result {
        bool returned;
        bool dialogShown;
        bool ended;
    };
    Result login(const std::function<void(TGirisForm&)>& fill) {
        TAnaForm f;
        f.gosterinceGiris = false;
        bool shown = false;
        // Stands in for showing the dialog. It records that the dialog was asked for and returns
        // Rejected when no fill is given; otherwise it fills the form and reports Accepted without
        // running any event loop.
        f.girisFormuGoster = [&](TGirisForm& d) {
            shown = true;
            if (!fill) return int(QDialog::Rejected);
            fill(d);
            return int(QDialog::Accepted);
        };
        const bool r = f.GirisFormunuGoster();
        // The status panel is read only after a login that returned true and did not end the
        // program.
        if (r && !f.programBitti()) panel1 = f.panel(1)->text();
        return {r, shown, f.programBitti()};
    }
    TestDatabase tdb;
    ProgramFolderFixture folder{tdb.params()};
    QString panel1;
};

TEST_F(LoginFlowTest, OtoLoginWithRememberedPasswordShowsNoDialog) {
    folder.login(QStringLiteral("admin"), QStringLiteral("abc"), true, true);
    BoxRecorder boxes;
    // With OtoLogin and a remembered password, the login never calls the dialog hook, so the empty
    // fill is never used.
    const Result r = login({});
    EXPECT_TRUE(r.returned);
    EXPECT_FALSE(r.dialogShown);
    EXPECT_FALSE(r.ended);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_TRUE(WardenOturum::giris().girisYapildi);
    EXPECT_EQ(WardenOturum::giris().kullaniciAdi, QStringLiteral("admin"));
    EXPECT_EQ(panel1, QStringLiteral(" Kullanıcı : admin"));
}

TEST_F(LoginFlowTest, FailuresEndTheProgram) {
    struct Case {
        const char* name;
        const char* user;
        const char* password;
        bool remember;
        const char* text;
        const char* caption;
    };
    // Every case has OtoLogin on, so no dialog is shown. Each failure shows exactly one warning
    // with an empty caption and ends the program, yet the call still returns true.
    const Case cases[] = {
        // OtoLogin without a remembered password types an empty one.
        {"oto-no-remember", "admin", "abc", false, "Parola Hatalı...", ""},
        {"unknown", "yok", "abc", true, "Kullanıcı bulunamadı...", ""},
        {"wrong-case", "admin", "ABC", true, "Parola Hatalı...", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.login(QString::fromUtf8(c.user), QString::fromUtf8(c.password), c.remember, true);
        BoxRecorder boxes;
        const Result r = login({});
        EXPECT_TRUE(r.returned); // accepted, whatever happened afterwards
        EXPECT_TRUE(r.ended);
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.boxes[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(boxes.boxes[0].kind, MessageBoxes::Kind::Warning);
        // The typed user name is remembered even though the login failed.
        EXPECT_EQ(folder.read(QStringLiteral("Database"), QStringLiteral("Kullanıcı")),
                  QString::fromUtf8(c.user));
    }
    // A user whose password is empty gets in with the empty password.
    folder.login(QStringLiteral("bos"), QString(), false, true);
    // The stored password of bos is empty, so the empty password typed by OtoLogin matches it,
    // unlike admin in the first case.
    EXPECT_FALSE(login({}).ended);
}

TEST_F(LoginFlowTest, ConnectionFailureEndsTheProgram) {
    // A wrong database password in Ayarlar.ini makes the connection fail before any user is
    // checked.
    folder.write(QStringLiteral("Database"), QStringLiteral("PassWord"), QStringLiteral("yanlis-parola"));
    folder.login(QStringLiteral("admin"), QStringLiteral("abc"), true, true);
    BoxRecorder boxes;
    const Result r = login({});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Veritabanına Bağlantı Kurulamadı"));
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("Veritabanına bağlantı kurulamadı.\n")));
    // The message must not reveal the database password written to the settings.
    EXPECT_FALSE(boxes.boxes[0].text.contains(QStringLiteral("yanlis-parola")));
}

TEST_F(LoginFlowTest, DialogFillsFromSettingsAndWritesBack) {
    folder.login(QStringLiteral("admin"), QStringLiteral("abc"), true, false);
    BoxRecorder boxes;
    QString shownUser, shownPassword, shownDb;
    bool shownRemember = false;
    const Result r = login([&](TGirisForm& d) {
        shownUser = d.kullaniciAdi();
        shownPassword = d.parola();
        shownRemember = d.parolaHatirla();
        shownDb = d.veritabaniEdit()->text();
        AppTest::grab(&d, QStringLiteral("TGirisForm"));
        d.setParolaHatirla(false); // clearing the box forgets the password
    });
    EXPECT_TRUE(r.dialogShown);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(shownUser, QStringLiteral("admin"));
    EXPECT_EQ(shownPassword, QStringLiteral("abc"));
    EXPECT_TRUE(shownRemember);
    EXPECT_EQ(shownDb, tdb.params().database);
    // After acceptance with the box cleared, Parola is written back empty and ParolaHatırla as 0.
    EXPECT_EQ(folder.read(QStringLiteral("Database"), QStringLiteral("Parola")), QString());
    EXPECT_EQ(folder.read(QStringLiteral("Database"), QStringLiteral("ParolaHatırla")), QStringLiteral("0"));

    // Next time the dialog starts with an empty password.
    const Result again = login([&](TGirisForm& d) { shownPassword = d.parola(); });
    EXPECT_TRUE(shownPassword.isEmpty());
    EXPECT_TRUE(again.ended); // and the empty password is wrong for admin
}

// The dialog is cancelled: the login returns false, the program does not end, and nobody is logged
// in.
TEST_F(LoginFlowTest, CancelReturnsFalse) {
    folder.login(QStringLiteral("admin"), QStringLiteral("abc"), true, false);
    const Result r = login({});
    EXPECT_FALSE(r.returned);
    EXPECT_FALSE(r.ended);
    EXPECT_FALSE(WardenOturum::giris().girisYapildi);
}

// A host padded with blanks and a valid port is taken over as typed. Port 0, a non-number or an
// empty host leaves the form and Ayarlar.ini with the old values.
TEST_F(LoginFlowTest, SettingsDialogTakesOverOnlyValidInput) {
    struct Case {
        const char* host;
        const char* port;
        bool takenOver;
    };
    const Case cases[] = {{"  127.0.0.1 ", "33306", true},
                          {"127.0.0.1", "0", false},
                          {"127.0.0.1", "x", false},
                          {"", "3306", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + ":" + c.port);
        TGirisForm g;
        DbParams start = tdb.params();
        start.database = QStringLiteral("eski");
        // The working copy names the database "eski", so a change to "yeni" shows up both in the
        // form and in Ayarlar.ini.
        g.calismaKopyasiniAyarla(start);
        g.ayarFormuGoster = [&](TVeritabaniGirisForm& f) {
            EXPECT_EQ(f.veritabaniEdit()->text(), QStringLiteral("eski"));
            EXPECT_EQ(f.parolaEdit()->echoMode(), QLineEdit::Password);
            f.sunucuEdit()->setText(QString::fromUtf8(c.host));
            f.veritabaniEdit()->setText(QStringLiteral("yeni"));
            f.portEdit()->setText(QString::fromUtf8(c.port));
            f.guncelleKutusu()->setChecked(true);
            AppTest::grab(&f, QStringLiteral("TVeritabaniGirisForm"));
            f.TamamButonClick();
            // The hook hands the settings form's result back to VeritabaniButonClick, which
            // decides by it whether to take the values over.
            return f.result();
        };
        g.VeritabaniButonClick();
        EXPECT_EQ(g.veritabaniEdit()->text(), c.takenOver ? QStringLiteral("yeni") : QStringLiteral("eski"));
        EXPECT_EQ(g.tamGuncelle(), c.takenOver);
        EXPECT_EQ(folder.read(QStringLiteral("Database"), QStringLiteral("Database")),
                  c.takenOver ? QStringLiteral("yeni") : tdb.params().database);
        if (c.takenOver) {
            EXPECT_EQ(g.calismaKopyasi().host, QString::fromUtf8(c.host)); // blanks kept
            EXPECT_EQ(folder.read(QStringLiteral("Database"), QStringLiteral("Port")),
                      QString::fromUtf8(c.port));
            // Puts the test database's name back into Ayarlar.ini so the next case starts from the
            // same file.
            folder.write(QStringLiteral("Database"), QStringLiteral("Database"), tdb.params().database);
        }
    }
}

} // namespace
