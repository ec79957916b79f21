// warden-web over plain HTTP on loopback, against the demo site: what is refused without a valid
// session, the login with its cookie, audit rows and brake, the headers, oversized and malformed
// requests, and the doors page with the panels' reports.
#include "CoreApp.h"
#include "DurumBildirimi.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "WebSunucusu.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh demo database, a settings file with a loopback [Web] Adres, and its own
// warden-web process over plain HTTP on a port chosen by the system.
class WebHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        // Loopback is required, because the program refuses --http on any other address.
        ASSERT_TRUE(tdb.writeSettingsFile(dir.path(), QStringLiteral("[Web]\r\nAdres=127.0.0.1\r\n")));
        QString hata;
        ASSERT_TRUE(web.baslat(dir.path(), {QStringLiteral("--http")}, &hata)) << hata.toStdString();
    }
    // Logs in and expects a 303; returns the part of Set-Cookie before the first ';'
    // ("name=value"), ready for a Cookie header. With no ';', left(-1) returns the whole header.
    QByteArray oturumAc(const QString& k, const QString& p) {
        const HttpCevap c = girisYap(web.port(), k, p);
        EXPECT_EQ(c.durum, 303) << c.govde.toStdString();
        const QByteArray cerez = c.baslik("Set-Cookie");
        return cerez.left(cerez.indexOf(';'));
    }
    // Counts this program's audit rows for one action and user name.
    int denetimSayisi(const QString& islem, const QString& kullanici) {
        return tdb.db()
            .scalar(QStringLiteral("select count(*) from islem_kayitlari where Islem=? and Kullanici=? and Program='warden-web'"),
                    {islem, kullanici})
            .toInt();
    }
    // Members are destroyed in reverse order, so the server process is stopped before the
    // temporary folder and the database go away.
    TestDatabase tdb{TestDatabase::SharedTablesAndDemo};
    QTemporaryDir dir;
    WebSunucusu web;
};

TEST_F(WebHttpTest, WithoutAValidSessionEveryPageLeadsToTheLogin) {
    const QByteArray gecerli = oturumAc(QStringLiteral("admin"), QStringLiteral("admin123"));
    ASSERT_GT(gecerli.size(), 10) << "no session cookie";
    QByteArray bozuk = gecerli;
    // Changes one character near the end of the token, giving a forged cookie of the same length.
    bozuk[bozuk.size() - 2] = bozuk[bozuk.size() - 2] == 'x' ? 'y' : 'x';
    struct Durum {
        QByteArray yol, cerez;
        int durum;
    };
    // Whole pages redirect with 303 to /giris; parca=1 requests get 401 instead. The cookie cases
    // are none, forged, empty and a 5000-character token.
    const QList<Durum> durumlar{
        {"/", {}, 303},
        {"/iceridekiler", {}, 303},
        {"/hareketler", {}, 303},
        {"/kapilar", {}, 303},
        {"/iceridekiler?parca=1", {}, 401},
        {"/iceridekiler", bozuk, 303},
        {"/iceridekiler", "oturum=", 303},
        {"/hareketler?parca=1", bozuk, 401},
        {"/iceridekiler", "oturum=" + QByteArray(5000, 'A'), 303},
    };
    for (const Durum& d : durumlar) {
        const HttpCevap c = getir(web.port(), d.yol, d.cerez);
        EXPECT_EQ(c.durum, d.durum) << d.yol.toStdString() << " " << d.cerez.left(20).toStdString();
        if (d.durum == 303) {
            EXPECT_EQ(c.baslik("Location"), "/giris") << d.yol.toStdString();
        }
        // No demo person's name appears in any refusal body.
        EXPECT_FALSE(c.govde.contains("Yılmaz")) << d.yol.toStdString();
    }
    // The valid cookie opens the page (so the refusals above were the cookie's doing).
    const HttpCevap c = getir(web.port(), "/iceridekiler", gecerli);
    EXPECT_EQ(c.durum, 200);
    EXPECT_TRUE(c.govde.contains("<main id=\"icerik\"")) << c.govde.left(400).toStdString();
    EXPECT_EQ(getir(web.port(), "/yok", gecerli).durum, 404);
    // A path that climbs to the settings file is answered with 404 like any unknown path.
    EXPECT_EQ(getir(web.port(), "/../Ayarlar.ini", gecerli).durum, 404);
    // Another method, here PUT, gets 405 even with a valid session.
    EXPECT_EQ(gonder(web.port(), "PUT /iceridekiler HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\nCookie: " + gecerli + "\r\n\r\n").durum, 405);
}

TEST_F(WebHttpTest, LoginSetsAStrictCookieRecordsTheAuditAndLogoutEndsIt) {
    const HttpCevap ret = girisYap(web.port(), QStringLiteral("admin"), QStringLiteral("yanlis"));
    EXPECT_EQ(ret.durum, 401);
    // A wrong password sets no cookie, and an unknown name gets the same message text as a wrong
    // password.
    EXPECT_TRUE(ret.baslik("Set-Cookie").isEmpty());
    EXPECT_TRUE(QString::fromUtf8(ret.govde).contains(QStringLiteral("Kullanıcı adı ya da parola hatalı")));
    const HttpCevap yok = girisYap(web.port(), QStringLiteral("olmayan"), QStringLiteral("x"));
    EXPECT_EQ(yok.durum, 401);
    EXPECT_TRUE(QString::fromUtf8(yok.govde).contains(QStringLiteral("Kullanıcı adı ya da parola hatalı")));
    // Each refusal leaves one audit row, also for a name that does not exist.
    EXPECT_EQ(denetimSayisi(QStringLiteral("Web Giriş Reddi"), QStringLiteral("admin")), 1);
    EXPECT_EQ(denetimSayisi(QStringLiteral("Web Giriş Reddi"), QStringLiteral("olmayan")), 1);

    const HttpCevap ok = girisYap(web.port(), QStringLiteral("admin"), QStringLiteral("admin123"));
    ASSERT_EQ(ok.durum, 303);
    const QByteArray setCookie = ok.baslik("Set-Cookie");
    EXPECT_TRUE(setCookie.startsWith("oturum=")) << setCookie.toStdString();
    EXPECT_TRUE(setCookie.contains("HttpOnly")) << setCookie.toStdString();
    EXPECT_TRUE(setCookie.contains("SameSite=Strict")) << setCookie.toStdString();
    EXPECT_EQ(denetimSayisi(QStringLiteral("Web Giriş"), QStringLiteral("admin")), 1);
    // The successful login's row also carries the user's id, which is 1 for admin in the demo.
    EXPECT_EQ(tdb.db().scalar(QStringLiteral("select count(*) from islem_kayitlari where Islem='Web Giriş' and KullaniciID=1")).toInt(), 1);
    // No password, right or wrong, reaches the audit trail.
    EXPECT_EQ(tdb.db().scalar(QStringLiteral("select count(*) from islem_kayitlari where Aciklama like '%admin123%' or "
                                             "Aciklama like '%yanlis%' or Alanlar like '%yanlis%'")).toInt(), 0);
    const QByteArray cerez = setCookie.left(setCookie.indexOf(';'));

    const HttpCevap sayfa = getir(web.port(), "/iceridekiler", cerez);
    ASSERT_EQ(sayfa.durum, 200);
    // Scripts may come only from the site and unsafe-inline is not allowed, which is why the body
    // must hold no inline script and no style attribute.
    const QByteArray csp = sayfa.baslik("Content-Security-Policy");
    EXPECT_TRUE(csp.contains("script-src 'self'")) << csp.toStdString();
    EXPECT_FALSE(csp.contains("unsafe-inline")) << csp.toStdString();
    EXPECT_EQ(sayfa.baslik("Cache-Control"), "no-store");
    EXPECT_EQ(sayfa.baslik("X-Content-Type-Options"), "nosniff");
    EXPECT_FALSE(sayfa.govde.contains("<script>")) << "no inline script";
    EXPECT_FALSE(sayfa.govde.contains("style=")) << "no inline style";

    // Logout is a POST; Max-Age=0 clears the browser's cookie, and the old token stops working on
    // the server.
    const HttpCevap cikis = gonder(web.port(), "POST /cikis HTTP/1.1\r\nHost: a\r\nConnection: close\r\nContent-Length: 0\r\nCookie: " +
                                                   cerez + "\r\n\r\n");
    EXPECT_EQ(cikis.durum, 303);
    EXPECT_TRUE(cikis.baslik("Set-Cookie").contains("Max-Age=0"));
    EXPECT_EQ(getir(web.port(), "/iceridekiler", cerez).durum, 303) << "the old cookie no longer opens a page";
}

TEST_F(WebHttpTest, RepeatedFailuresMakeEvenTheRightPasswordWait) {
    // Three failures from this address are enough to make the next attempt wait.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(girisYap(web.port(), QStringLiteral("admin"), QStringLiteral("x")).durum, 401);
    const HttpCevap c = girisYap(web.port(), QStringLiteral("admin"), QStringLiteral("admin123"));
    EXPECT_EQ(c.durum, 429);
    EXPECT_FALSE(c.baslik("Retry-After").isEmpty());
    EXPECT_TRUE(c.baslik("Set-Cookie").isEmpty());
    // The address is slowed for another name too; the refused attempts are not checked, so not audited.
    EXPECT_EQ(girisYap(web.port(), QStringLiteral("ayse"), QStringLiteral("ayse123")).durum, 429);
    EXPECT_EQ(denetimSayisi(QStringLiteral("Web Giriş Reddi"), QStringLiteral("admin")), 3);
    EXPECT_EQ(denetimSayisi(QStringLiteral("Web Giriş"), QStringLiteral("ayse")), 0);
}

// Each bad request gets its status with Connection: close; a normal request right after still gets
// 200, and at the end the process is still running.
TEST_F(WebHttpTest, OversizedAndMalformedRequestsAreRefusedAndTheServerGoesOn) {
    struct Durum {
        const char* ad;
        QByteArray istek;
        int durum;
    };
    const QList<Durum> durumlar{
        {"büyük başlık", "GET /giris HTTP/1.1\r\nHost: a\r\nX-Dolgu: " + QByteArray(20000, 'a') + "\r\n\r\n", 431},
        {"büyük gövde", "POST /giris HTTP/1.1\r\nHost: a\r\nContent-Length: 1048576\r\n\r\n" + QByteArray(65536, 'a'), 413},
        {"çöp", QByteArray("\x00\x01\x02 garbage\r\n\r\n", sizeof "\x00\x01\x02 garbage\r\n\r\n" - 1), 400},
        {"parçalı", "POST /giris HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 501},
        {"sürüm", "GET / HTTP/3.0\r\nHost: a\r\n\r\n", 505},
    };
    for (const Durum& d : durumlar) {
        const HttpCevap c = gonder(web.port(), d.istek);
        EXPECT_EQ(c.durum, d.durum) << d.ad;
        EXPECT_EQ(c.baslik("Connection"), "close") << d.ad;
        EXPECT_EQ(getir(web.port(), "/giris").durum, 200) << "after " << d.ad;
    }
    EXPECT_EQ(web.surec().state(), QProcess::Running);
}

TEST_F(WebHttpTest, DoorsShowTerminalStatesAndEachPanelsReport) {
    v_Update(tdb.db());   // Gatekeeper's tables, gatekeeper_durum among them
    // Terminals 1 and 2 get two different states, so the page shows a row for each.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("update access_cihazlar set Durum=1 where CihazNo=1")));
    ASSERT_TRUE(tdb.db().run(QStringLiteral("update access_cihazlar set Durum=2 where CihazNo=2")));
    // A panel reporting now through Gatekeeper's writer, and one silent for ten minutes.
    DurumBildirimi bildirim(tdb.db(), QStringLiteral("ANA"), nullptr, [] { return true; });
    ASSERT_TRUE(bildirim.yaz());
    DurumBildirimi adsiz(tdb.db(), QString(), nullptr, [] { return true; });   // the default panel has no name
    ASSERT_TRUE(adsiz.yaz());
    // A panel row ten minutes old; its last value, 4, is expected in the pending cell, and its age
    // in "10 dk önce".
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into gatekeeper_durum values ('eski-pc', '', now() - interval 10 minute, 1, 0, 30, 4)")));
    const QByteArray cerez = oturumAc(QStringLiteral("admin"), QStringLiteral("admin123"));
    // parca=1 asks for the fragment only, not the whole page.
    const HttpCevap c = getir(web.port(), "/kapilar?parca=1", cerez);
    ASSERT_EQ(c.durum, 200);
    const QString s = QString::fromUtf8(c.govde);
    EXPECT_TRUE(s.contains(QStringLiteral("<tr data-terminal=\"1\"><td data-etiket=\"Terminal\">1 Ana Kapı Giriş</td>"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Bağlantı Kurulamadı"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral(" / ANA</td><td data-etiket=\"Durum\">Çevrim içi</td>"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("eski-pc</td><td data-etiket=\"Durum\">10 dk önce bildirdi: veritabanına ulaşamıyor ya da "
                                          "çalışmıyor (çevrimdışı karar verebilir)")))
        << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("<td data-etiket=\"Yazılmayı bekleyen\">4</td>"))) << s.toStdString();
}

// Runs the program directly on an empty temporary folder, so the default settings apply.
TEST(WebKomutSatiriTest, PlainHttpOnlyOnLoopbackAndTheUsualHelpAndVersion) {
    ensureCoreApp();
    QTemporaryDir dir;
    const auto calistir = [&](const QStringList& args, QString* out) {
        QProcess p;
        p.start(WebSunucusu::program(), QStringList{QStringLiteral("--dir"), dir.path()} + args);
        EXPECT_TRUE(p.waitForFinished(30000));
        *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    QString out;
    EXPECT_EQ(calistir({QStringLiteral("--help")}, &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("kullanım: warden-web"))) << out.toStdString();
    EXPECT_EQ(calistir({QStringLiteral("--version")}, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("warden-web (Norvasta) "))) << out.toStdString();
    EXPECT_EQ(calistir({QStringLiteral("--bilinmeyen")}, &out), 2);
    // The default address listens on every interface: plain HTTP is refused there.
    EXPECT_EQ(calistir({QStringLiteral("--http")}, &out), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("geri döngü"))) << out.toStdString();
}

} // namespace
