// The login without its dialogs: settings read and written, the user check, the login state.
#include "Ayarlar.h"
#include "CoreApp.h"
#include "Giris.h"
#include "HatirlananParola.h"
#include "IniFile.h"
#include "TestDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LoginLogicTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ensureCoreApp();
        HatirlananParola::kasaKullanimi(false);
    }
    void SetUp() override {
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        // ılgaz is a non-ASCII name with an empty password and grouping type 1, unlike admin's 2,
        // so the state test can see that the value comes from the row.
        ASSERT_TRUE(
            tdb.db().run(QStringLiteral("insert into kullanicilar (ID, Adi, Parola, ProgramYetkisi, "
                                        "GruplaraTamYetkili, YetkiGruplamaTipi) values "
                                        "(1, 'admin', 'abc', '0', 1, 2), (2, 'ılgaz', '', '0', 1, 1)")));
    }
    TestDatabase tdb;
};

TEST_F(LoginLogicTest, UserCheck) {
    struct Case {
        const char* user;
        const char* password;
        GirisHatasi expected;
    };
    // The password comparison is exact: a different letter case, an empty string and a trailing
    // blank each fail with ParolaHatali. User names carrying a quote or an SQL comment match no
    // row.
    const Case cases[] = {
        {"admin", "abc", GirisHatasi::Yok},
        {"admin", "ABC", GirisHatasi::ParolaHatali}, // exact, case-sensitive
        {"admin", "", GirisHatasi::ParolaHatali},
        {"admin", "abc ", GirisHatasi::ParolaHatali},
        {"yok", "abc", GirisHatasi::KullaniciYok},
        {"x' or '1'='1", "abc", GirisHatasi::KullaniciYok}, // a quote cannot change the lookup
        {"admin' -- ", "abc", GirisHatasi::KullaniciYok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + std::string("/") + c.password);
        GirisDurumu d;
        EXPECT_EQ(KullaniciyiDogrula(tdb.db(), QString::fromUtf8(c.user), QString::fromUtf8(c.password), &d),
                  c.expected);
        // The state counts as logged in exactly when the check succeeds.
        EXPECT_EQ(d.girisYapildi, c.expected == GirisHatasi::Yok);
    }
}

// ılgaz has the full level '0' and GruplaraTamYetkili 1. The state gets the unfiltered personnel
// query, and an arbitrary card number, 12345, is visible.
TEST_F(LoginLogicTest, StateFromTheUserRow) {
    GirisDurumu d;
    ASSERT_EQ(KullaniciyiDogrula(tdb.db(), QStringLiteral("ılgaz"), QString(), &d), GirisHatasi::Yok);
    EXPECT_EQ(d.kullaniciId, 2);
    EXPECT_EQ(d.kullaniciAdi, QStringLiteral("ılgaz"));
    EXPECT_EQ(d.gruplamaTipi, 1);
    EXPECT_EQ(d.gruplaraTamYetkili, 1);
    EXPECT_TRUE(d.program.tamYetkili());
    EXPECT_EQ(d.personelSorgusu, QStringLiteral("select * from personel order by kartno"));
    EXPECT_TRUE(d.personelGorebilir(12345));
}

// concat appends 40 x's, so the name is 45 characters long. Keeping the first 30 gives "admin"
// plus 25 x.
TEST_F(LoginLogicTest, NameKeepsItsFirstThirtyCharacters) {
    QSqlQuery q = tdb.db().query();
    ASSERT_TRUE(
        tdb.db().exec(q, QStringLiteral("select ID, concat(Adi, repeat('x', 40)) as Adi, YetkiGruplamaTipi, "
                                        "GruplaraTamYetkili, ProgramYetkisi from kullanicilar where ID=1")));
    ASSERT_TRUE(q.next());
    GirisDurumu d;
    ASSERT_TRUE(GirisDurumunuOlustur(tdb.db(), q.record(), &d));
    EXPECT_EQ(d.kullaniciAdi, QStringLiteral("admin") + QString(25, QLatin1Char('x')));
}

TEST_F(LoginLogicTest, FailureMessages) {
    EXPECT_EQ(GirisHataMesaji(GirisHatasi::KullaniciYok).metin, QStringLiteral("Kullanıcı bulunamadı..."));
    EXPECT_EQ(GirisHataMesaji(GirisHatasi::ParolaHatali).metin, QStringLiteral("Parola Hatalı..."));
    EXPECT_TRUE(GirisHataMesaji(GirisHatasi::ParolaHatali).baslik.isEmpty());
    const GirisMesaji b = GirisHataMesaji(GirisHatasi::Baglanti);
    EXPECT_EQ(b.baslik, QStringLiteral("Veritabanına Bağlantı Kurulamadı"));
    // Three newlines mean the connection message is four lines long.
    EXPECT_EQ(b.metin.count(QLatin1Char('\n')), 3);
}

TEST(LoginSettingsTest, ReadAndWriteBack) {
    ensureCoreApp();
    HatirlananParola::kasaKullanimi(false);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Ayarlar.ini");
    { // nothing in the file: defaults, and reading writes nothing
        AyarDosyasi a(path);
        const GirisAyarlari g = GirisAyarlariniOku(a);
        EXPECT_EQ(g.baglanti.host, QStringLiteral("localhost"));
        EXPECT_EQ(g.baglanti.database, QStringLiteral("access"));
        EXPECT_EQ(g.baglanti.port, 3306);
        EXPECT_EQ(g.kullanici, QStringLiteral("root"));
        EXPECT_FALSE(g.parolaHatirla);
        EXPECT_TRUE(g.parola.isEmpty());
        EXPECT_FALSE(g.otoLogin);
        // Reading the defaults must not create the file.
        EXPECT_FALSE(QFile::exists(path));
    }
    AyarDosyasi a(path);
    // With remember true the password is stored, and reading it back returns it along with the
    // non-ASCII user name.
    GirisBilgileriniYaz(a, QStringLiteral("ayşe"), true, QStringLiteral("Gizli1"));
    EXPECT_EQ(GirisAyarlariniOku(a).parola, QStringLiteral("Gizli1"));
    EXPECT_EQ(GirisAyarlariniOku(a).kullanici, QStringLiteral("ayşe"));
    // The file holding a remembered password is owner-only.
    EXPECT_EQ(QFile::permissions(path) &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // Clearing the box erases the password from the file.
    GirisBilgileriniYaz(a, QStringLiteral("ayşe"), false, QStringLiteral("Gizli1"));
    // Reads the raw file. The "<yok>" default tells a missing key from an empty one, so equality
    // with an empty string shows the key was kept and emptied.
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("Database"), QStringLiteral("Parola"), QStringLiteral("<yok>")),
              QString());
    // A default of true makes this fail if the key were missing, so false shows the key was
    // written as false.
    EXPECT_FALSE(ini.readBool(QStringLiteral("Database"), QStringLiteral("ParolaHatırla"), true));
    EXPECT_TRUE(GirisAyarlariniOku(a).parola.isEmpty());
}

// Host, database and user fail when blank after trimming, the password fails only when empty, and
// the port must be a positive integer. Blanks around a valid host still pass.
TEST(LoginSettingsTest, SettingsDialogCheck) {
    struct Case {
        const char* host;
        const char* db;
        const char* user;
        const char* password;
        const char* port;
        bool ok;
    };
    const Case cases[] = {
        {"localhost", "access", "root", "147", "3306", true},
        {"  sunucu  ", "access", "root", "147", "3307", true}, // blanks around are fine
        {"   ", "access", "root", "147", "3306", false},
        {"localhost", "", "root", "147", "3306", false},
        {"localhost", "access", " ", "147", "3306", false},
        {"localhost", "access", "root", "", "3306", false},
        {"localhost", "access", "root", "147", "0", false},
        {"localhost", "access", "root", "147", "-1", false},
        {"localhost", "access", "root", "147", "", false},
        {"localhost", "access", "root", "147", "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + "|" + c.db + "|" + c.user + "|" + c.port);
        int port = 0;
        EXPECT_EQ(VeritabaniAyarlariGecerli(QString::fromUtf8(c.host), QString::fromUtf8(c.db),
                                            QString::fromUtf8(c.user), QString::fromUtf8(c.password),
                                            QString::fromUtf8(c.port), &port),
                  c.ok);
        if (c.ok) {
            // On success the port comes back parsed from its text, for example "3307" gives 3307.
            EXPECT_EQ(port, QString::fromUtf8(c.port).toInt());
        }
    }
}

} // namespace
