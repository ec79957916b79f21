// The request reader's limits and refusals, and the sessions' expiry and login brake.
#include "HttpIstek.h"
#include "Oturumlar.h"

#include <gtest/gtest.h>

namespace {

// One table row: a name for failure messages, the raw bytes, the expected result, and the status,
// which is checked only when the result is Hatali.
struct OkumaDurumu {
    const char* ad;
    QByteArray baytlar;
    HttpOkuyucu::Sonuc sonuc;
    int durum;   // status to answer when refused
};

TEST(HttpOkuyucuTest, RequestsAreTakenWholeOrRefusedWithTheirStatus) {
    // The head ends properly, but one header value is AzamiBaslik bytes long, so the complete head
    // is over the limit and must get 431.
    const QByteArray uzunBaslik = "GET / HTTP/1.1\r\nHost: a\r\nX: " + QByteArray(HttpOkuyucu::AzamiBaslik, 'x') + "\r\n\r\n";
    // Eksik rows still await bytes and carry no status. Refusals map to statuses: an oversized
    // head is 431, with or without its blank line; a length of 8193 or one beyond any integer is
    // 413; a negative or conflicting length is 400; a POST without a length is 411; chunked is
    // 501; another version is 505; garbage, an absolute target, a folded header and a bare LF are
    // 400.
    const QList<OkumaDurumu> durumlar{
        {"tam GET", "GET /iceridekiler?bolge=2&ad=Ay%C5%9Fe HTTP/1.1\r\nHost: a\r\n\r\n", HttpOkuyucu::Sonuc::Tamam, 0},
        {"baş yarım", "GET / HTTP/1.1\r\nHost: a\r\n", HttpOkuyucu::Sonuc::Eksik, 0},
        {"gövde yarım", "POST /giris HTTP/1.1\r\nHost: a\r\nContent-Length: 10\r\n\r\nabc", HttpOkuyucu::Sonuc::Eksik, 0},
        {"sonu gelmeyen büyük baş", "GET / HTTP/1.1\r\nX: " + QByteArray(HttpOkuyucu::AzamiBaslik + 1, 'x'),
         HttpOkuyucu::Sonuc::Hatali, 431},
        {"büyük baş", uzunBaslik, HttpOkuyucu::Sonuc::Hatali, 431},
        {"büyük gövde", "POST /giris HTTP/1.1\r\nHost: a\r\nContent-Length: 8193\r\n\r\n", HttpOkuyucu::Sonuc::Hatali, 413},
        {"dev uzunluk", "POST /giris HTTP/1.1\r\nHost: a\r\nContent-Length: 99999999999999999999\r\n\r\n",
         HttpOkuyucu::Sonuc::Hatali, 413},
        {"uzunluk sayı değil", "POST /giris HTTP/1.1\r\nHost: a\r\nContent-Length: -1\r\n\r\n", HttpOkuyucu::Sonuc::Hatali, 400},
        {"çelişen uzunluklar", "POST /giris HTTP/1.1\r\nHost: a\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         HttpOkuyucu::Sonuc::Hatali, 400},
        {"uzunluksuz POST", "POST /giris HTTP/1.1\r\nHost: a\r\n\r\n", HttpOkuyucu::Sonuc::Hatali, 411},
        {"parçalı gövde", "POST /giris HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         HttpOkuyucu::Sonuc::Hatali, 501},
        {"Host yok", "GET / HTTP/1.1\r\n\r\n", HttpOkuyucu::Sonuc::Hatali, 400},
        {"sürüm", "GET / HTTP/2.0\r\nHost: a\r\n\r\n", HttpOkuyucu::Sonuc::Hatali, 505},
        {"çöp", "\x16\x03\x01\x02\x05\x01\r\n\r\n", HttpOkuyucu::Sonuc::Hatali, 400},
        {"mutlak hedef", "GET http://a/ HTTP/1.1\r\nHost: a\r\n\r\n", HttpOkuyucu::Sonuc::Hatali, 400},
        {"katlanmış başlık", "GET / HTTP/1.1\r\nHost: a\r\n x\r\n\r\n", HttpOkuyucu::Sonuc::Hatali, 400},
        {"çıplak LF", "GET / HTTP/1.1\r\nHost: a\nX: y\r\n\r\n", HttpOkuyucu::Sonuc::Hatali, 400},
    };
    for (const OkumaDurumu& d : durumlar) {
        // A copy, because oku takes the buffer and removes what it consumes.
        QByteArray tampon = d.baytlar;
        HttpIstek r;
        // -1 makes a refusal that never sets the status fail the comparison.
        int durum = -1;
        EXPECT_EQ(HttpOkuyucu::oku(tampon, &r, &durum), d.sonuc) << d.ad;
        if (d.sonuc == HttpOkuyucu::Sonuc::Hatali) {
            EXPECT_EQ(durum, d.durum) << d.ad;
        }
    }
}

// Two requests in one buffer; each oku call must yield exactly one request and remove its bytes,
// leaving the next in place.
TEST(HttpOkuyucuTest, PipelinedRequestsComeOneByOneWithTheirFields) {
    // The body is exactly 34 bytes: "kullanici=" 10, "Ay%C5%9Fe" 9, "+K" 2, "&parola=" 8, "a%26b"
    // 5; a wrong Content-Length would cut into the GET that follows.
    QByteArray tampon =
        "POST /giris HTTP/1.1\r\nHost: a\r\nContent-Length: 34\r\nCookie: x=1; oturum=abc\r\n\r\n"
        "kullanici=Ay%C5%9Fe+K&parola=a%26b"
        "GET /iceridekiler?bolge=3&ad=%C4%B0 HTTP/1.0\r\n\r\n";
    HttpIstek r;
    int durum = 0;
    ASSERT_EQ(HttpOkuyucu::oku(tampon, &r, &durum), HttpOkuyucu::Sonuc::Tamam);
    EXPECT_EQ(r.yontem, "POST");
    // + becomes a space and percent escapes are read as UTF-8; the escaped %26 in the password is
    // a literal & and does not split the field.
    EXPECT_EQ(r.formAlani(QStringLiteral("kullanici")), QStringLiteral("Ayşe K"));
    EXPECT_EQ(r.formAlani(QStringLiteral("parola")), QStringLiteral("a&b"));
    EXPECT_EQ(r.cerez("oturum"), "abc");
    // HTTP/1.1 without Connection: close keeps the connection open.
    EXPECT_FALSE(r.baglantiKapansin());
    ASSERT_EQ(HttpOkuyucu::oku(tampon, &r, &durum), HttpOkuyucu::Sonuc::Tamam);
    EXPECT_EQ(r.yol, QStringLiteral("/iceridekiler"));
    EXPECT_EQ(r.parametre(QStringLiteral("bolge")), QStringLiteral("3"));
    EXPECT_EQ(r.parametre(QStringLiteral("ad")), QStringLiteral("İ"));
    EXPECT_TRUE(r.baglantiKapansin());   // HTTP/1.0 without keep-alive
    EXPECT_TRUE(tampon.isEmpty());
}

TEST(OturumlarTest, ASessionEndsAtLogoutOrWhenIdleAndOnlyItsTokenOpensIt) {
    const QDateTime t0(QDate(2026, 3, 2), QTime(8, 0));
    // Sessions close after 15 idle minutes.
    Oturumlar o(15);
    GirisDurumu g;
    g.kullaniciAdi = QStringLiteral("admin");
    const QByteArray j1 = o.ac(g, t0), j2 = o.ac(g, t0);
    EXPECT_NE(j1, j2);
    // 256 bits written six to a character take 43 characters, since 256 / 6 is about 42.7.
    EXPECT_GE(j1.size(), 43);   // 256 bits
    ASSERT_NE(o.bul(j1, t0.addSecs(14 * 60)), nullptr);
    EXPECT_EQ(o.bul(j1, t0.addSecs(14 * 60))->giris.kullaniciAdi, QStringLiteral("admin"));
    // The lookups at 14 minutes renewed the idle start, so at 28 minutes only 14 minutes have
    // passed since the last use.
    EXPECT_NE(o.bul(j1, t0.addSecs(28 * 60)), nullptr) << "each request renews the idle time";
    // j2 has not been used since t0, so exactly 15 minutes already expires it: the limit counts as
    // reached at equality.
    EXPECT_EQ(o.bul(j2, t0.addSecs(15 * 60)), nullptr) << "idle for 15 minutes";
    QByteArray bozuk = j1;
    // Flips the first character to a different one, so the forged token has the same length but
    // does not match.
    bozuk[0] = bozuk[0] == 'A' ? 'B' : 'A';
    EXPECT_EQ(o.bul(bozuk, t0.addSecs(28 * 60)), nullptr);
    EXPECT_EQ(o.bul({}, t0), nullptr);
    // After kapat, the same token finds nothing, even inside its idle time.
    o.kapat(j1);
    EXPECT_EQ(o.bul(j1, t0.addSecs(28 * 60)), nullptr);
}

TEST(OturumlarTest, FailuresSlowDownPerAddressAndPerUserUntilASuccess) {
    const QDateTime t0(QDate(2026, 3, 2), QTime(8, 0));
    Oturumlar o;
    // The first SerbestDeneme - 1 failures bring no wait, and the check just before the
    // SerbestDeneme-th failure is still 0.
    for (int i = 0; i < Oturumlar::SerbestDeneme - 1; ++i) {
        EXPECT_EQ(o.bekleme(QStringLiteral("10.0.0.1"), QStringLiteral("admin"), t0), 0);
        o.basarisiz(QStringLiteral("10.0.0.1"), QStringLiteral("admin"), t0);
    }
    EXPECT_EQ(o.bekleme(QStringLiteral("10.0.0.1"), QStringLiteral("admin"), t0), 0);
    o.basarisiz(QStringLiteral("10.0.0.1"), QStringLiteral("admin"), t0);
    // The address is slowed for every name, the name from every address (case does not help).
    EXPECT_GT(o.bekleme(QStringLiteral("10.0.0.1"), QStringLiteral("ayse"), t0), 0);
    EXPECT_GT(o.bekleme(QStringLiteral("10.0.0.2"), QStringLiteral("ADMIN"), t0), 0);
    // A different address with a different name has its own counters and waits 0.
    EXPECT_EQ(o.bekleme(QStringLiteral("10.0.0.2"), QStringLiteral("ayse"), t0), 0);
    // Each further failure doubles the wait, up to the ceiling.
    QDateTime t = t0;
    int onceki = o.bekleme(QStringLiteral("10.0.0.1"), QStringLiteral("admin"), t);
    for (int i = 0; i < 12; ++i) {
        // Time moves on by exactly the current wait, so each failure comes just as it is allowed.
        // The wait then goes w, 2w, 4w and so on, and once AzamiBekleme is reached it stays there.
        t = t.addSecs(onceki);
        o.basarisiz(QStringLiteral("10.0.0.1"), QStringLiteral("admin"), t);
        const int simdiki = o.bekleme(QStringLiteral("10.0.0.1"), QStringLiteral("admin"), t);
        EXPECT_EQ(simdiki, std::min(onceki * 2, int(Oturumlar::AzamiBekleme)));
        onceki = simdiki;
    }
    // A success clears the wait for this address and name.
    o.basarili(QStringLiteral("10.0.0.1"), QStringLiteral("admin"));
    EXPECT_EQ(o.bekleme(QStringLiteral("10.0.0.1"), QStringLiteral("admin"), t), 0);
}

} // namespace
