// Terminal users and clocks end to end: the test database and card terminals played by terminal-sim.
#include "CihazBaglantisi.h"
#include "CihazKullanicilari.h"
#include "KartCihazSaati.h"
#include "CoreApp.h"
#include "SimProcess.h"
#include "TcpCardTerminal.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {
QStringList satirlar(Db& db, const QString& sql) {
    QSqlQuery q = db.query();
    QStringList l;
    if (!db.exec(q, sql)) return {QStringLiteral("<failed>")};
    while (q.next()) {
        QStringList alanlar;
        for (int i = 0; i < q.record().count(); ++i) alanlar << q.value(i).toString();
        l << alanlar.join(QLatin1Char('|'));
    }
    return l;
}

QString sablonListesi(int tohum) {
    QStringList v;
    for (int i = 0; i < 354; ++i) v << QString::number((i * 7919 + tohum) % 100000 - 50000);
    return v.join(QLatin1Char(','));
}
// A template as terminals of their own protocol keep it in the 354 integers: the byte count first,
// then the bytes four to an integer.
QString baytSablonu(int tohum) {
    QStringList v{QStringLiteral("512")};
    for (int i = 1; i < 354; ++i) v << QString::number(i <= 128 ? (i * 7919 + tohum) * 2654435 : 0);
    return v.join(QLatin1Char(','));
}

class CihazKullaniciTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        const QString tur = QString::fromLatin1(protokol() == 0 ? "card" : "zk");
        ASSERT_TRUE(sim.start({{1, tur}, {2, tur}})) << sim.lastError().toStdString();
        for (int no : {1, 2})
            ASSERT_TRUE(tdb.db().run(
                QStringLiteral("insert into access_cihazlar (CihazNo, Adi, BaglantiTipi, MakineNo, IpAdres, IPPort, "
                               "Parola, Secim, KapiGrupID, Protokol) values (?, ?, 1, 1, '127.0.0.1', ?, '0', 1, 1, ?)"),
                {no, QStringLiteral("Cihaz %1").arg(no), int(sim.port(no)), protokol()}));
    }
    // The terminals' protocol (access_cihazlar.Protokol): our own unless a case says otherwise.
    virtual int protokol() const { return 0; }
    void komut(const QString& c) { ASSERT_TRUE(sim.command(c).ok) << c.toStdString(); }
    std::unique_ptr<CardTerminal> baglan(int no) {
        KartCihazi c;
        QString h;
        EXPECT_TRUE(CihazBaglantisi::cihazBul(tdb.db(), no, &c, &h)) << h.toStdString();
        auto t = CihazBaglantisi::yeniCihaz(c);
        EXPECT_TRUE(KartCihaziBakim::baglan(*t, c));
        return t;
    }

    TestDatabase tdb{TestDatabase::SharedTablesUpgraded};
    SimProcess sim;
};
} // namespace

// The same over the terminals' own protocol (TCP and UDP): users, names, cards, passwords and
// templates from one terminal through the database to another.
class CihazKullaniciTuru : public CihazKullaniciTest, public ::testing::WithParamInterface<int> {
protected:
    int protokol() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Protokoller, CihazKullaniciTuru, ::testing::Values(0, 1, 2));

TEST_P(CihazKullaniciTuru, UsersRoundTripBetweenTerminalsByteForByte) {
    // Fingers 0 and 3, a card above 2^31 and a password; a second user with only a card at the top of 32 bits.
    komut(QStringLiteral("user 1 42 Şule O'Brien-Çağlar"));
    const auto sablon = [&](int tohum) { return protokol() == 0 ? sablonListesi(tohum) : baytSablonu(tohum); };
    komut(QStringLiteral("template 1 42 0 0 ") + sablon(1));
    komut(QStringLiteral("template 1 42 3 0 ") + sablon(2));
    komut(QStringLiteral("credential 1 42 11 3000000000"));
    komut(QStringLiteral("credential 1 42 10 4711"));
    komut(QStringLiteral("user 1 7 Ali"));
    komut(QStringLiteral("credential 1 7 11 4294967295"));

    auto t = baglan(1);
    CihazKullanicilari::Sonuc s = CihazKullanicilari::tamponaOku(tdb.db(), *t, 1);
    ASSERT_TRUE(s.basarili()) << s.hatalar.join('\n').toStdString();
    EXPECT_EQ(s.tamam, 2);
    const QStringList tampon = satirlar(tdb.db(), QStringLiteral(
        "select PersonelNo, KartNo, isim, Sifre, BackupList, Secim from cihaz_personel_tampon order by PersonelNo"));
    ASSERT_EQ(tampon.size(), 2);
    EXPECT_EQ(tampon[0], QStringLiteral("7|4294967295|Ali||11|1"));
    EXPECT_TRUE(tampon[1].startsWith(QStringLiteral("42|3000000000|Şule O'Brien-Çağlar|4711|"))) << tampon[1].toStdString();
    EXPECT_EQ(tampon[1].split('|')[4].split(',').size(), 4);   // fingers 0 and 3, card, password
    EXPECT_EQ(sim.command(QStringLiteral("active 1")).text, QStringLiteral("1"));   // enabled again

    s = CihazKullanicilari::bilgisayaraAktar(tdb.db(), *t, 1);
    ASSERT_TRUE(s.basarili()) << s.hatalar.join('\n').toStdString();
    t->CloseLink();
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select count(*) from cihaz_parmakizi where PersonelID=42")),
              QStringList{QStringLiteral("2")});

    auto t2 = baglan(2);
    s = CihazKullanicilari::cihazaGonder(tdb.db(), *t2, 1);
    ASSERT_TRUE(s.basarili()) << s.hatalar.join('\n').toStdString();
    EXPECT_EQ(s.tamam, 2);
    t2->CloseLink();
    // What terminal 2 now holds is what terminal 1 held.
    for (const QString& sorgu : {QStringLiteral("userinfo %1 42"), QStringLiteral("userinfo %1 7")}) {
        QStringList a = sim.commandLines(sorgu.arg(1)).lines, b = sim.commandLines(sorgu.arg(2)).lines;
        a.sort();
        b.sort();
        EXPECT_EQ(a, b) << sorgu.toStdString();
    }
    for (int f : {0, 3})
        EXPECT_EQ(sim.command(QStringLiteral("gettemplate 2 42 %1").arg(f)).text,
                  sim.command(QStringLiteral("gettemplate 1 42 %1").arg(f)).text);

    // The terminal's clock, read and set.
    komut(QStringLiteral("setclock 2 2010-05-23 08:05:00"));
    auto t3 = baglan(2);
    EXPECT_EQ(KartCihazSaati::cihazMetni(KartCihazSaati::oku(*t3, 1)), QStringLiteral("23.05.2010  Pazar 08:05"));
    EXPECT_TRUE(KartCihazSaati::esitle(*t3, 1));
    const KartCihazSaati::Okunan yeni = KartCihazSaati::oku(*t3, 1);
    t3->CloseLink();
    ASSERT_TRUE(yeni.okundu);
    EXPECT_LE(qAbs(yeni.zaman().secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(CihazKullaniciTest, BadRowsAreRefusedPerUserAndTheRestIsSent) {
    ASSERT_TRUE(tdb.db().run(QStringLiteral(
        "insert into cihaz_personel (PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum, Secim) values "
        "(1,'4294967296','Büyük Kart',0,'',1,1),(2,'12','Kısa Şablon',0,'',1,1),(3,'0','',0,'0',0,1),(4,'55','Seçilmedi',0,'',1,0),"
        "(5,'56','Uzun Şifre',0,'4294967296',1,1),(6,'57','Eksi Şifre',0,'-5',1,1)")));
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into cihaz_parmakizi (PersonelID, ParmakNo, Parmakizi) values (2,1,'1\n2\n3')")));
    auto t = baglan(1);
    const CihazKullanicilari::Sonuc s = CihazKullanicilari::cihazaGonder(tdb.db(), *t, 1);
    t->CloseLink();
    EXPECT_EQ(s.tamam, 1);   // only user 3: no card, no password, empty name
    ASSERT_EQ(s.hatalar.size(), 4);
    for (int i : {0, 1})
        EXPECT_TRUE(s.hatalar[i].contains(QStringLiteral("Kullanıcı %1").arg(i + 1))) << s.hatalar[i].toStdString();
    for (int i : {2, 3})   // a password the terminal cannot hold is refused, not silently dropped
        EXPECT_TRUE(s.hatalar[i].contains(QStringLiteral("Kullanıcı %1: şifre").arg(i + 3))) << s.hatalar[i].toStdString();
    const QStringList kullanicilar = sim.commandLines(QStringLiteral("users 1")).lines;
    ASSERT_EQ(kullanicilar.size(), 1) << kullanicilar.join('\n').toStdString();
    EXPECT_EQ(kullanicilar[0].trimmed(), QStringLiteral("3 -"));   // the name (empty) written, no entries
}

TEST_F(CihazKullaniciTest, TerminalDyingWhileReadingLeavesTheBufferEmpty) {
    for (int e = 1; e <= 400; ++e) {
        komut(QStringLiteral("user 1 %1 Kişi %1").arg(e));
        komut(QStringLiteral("credential 1 %1 11 %1").arg(e));
    }
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into cihaz_personel_tampon (PersonelNo) values (999)")));
    auto t = baglan(1);
    t->setTimeoutMs(500);
    // The terminal goes away after 150 entries of its list were delivered.
    const CihazKullanicilari::Sonuc s = CihazKullanicilari::tamponaOku(tdb.db(), *t, 1, [&](int okunan, int) {
        if (okunan == 150) sim.command(QStringLiteral("down 1"));
    });
    EXPECT_FALSE(s.basarili());
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select count(*) from cihaz_personel_tampon")),
              QStringList{QStringLiteral("0")});
}

TEST_F(CihazKullaniciTest, NamesFollowThePersonnelList) {
    ASSERT_TRUE(tdb.db().run(QStringLiteral(
        "insert into personel (Adi, Soyadi, KartNo) values ('Ayşe',' Yılmaz ','42'),('Can','','X1'),(' ','Öz','7')")));
    ASSERT_TRUE(tdb.db().run(QStringLiteral(
        "insert into cihaz_personel (id, PersonelNo, isim) values (1,42,'eski'),(2,42,'eski'),(3,7,'eski'),(4,8,'eski')")));
    int n = 0;
    QString h;
    ASSERT_TRUE(CihazKullanicilari::isimleriEsitle(tdb.db(), &n, &h)) << h.toStdString();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select isim from cihaz_personel order by id")),
              (QStringList{QStringLiteral("Ayşe Yılmaz"), QStringLiteral("eski"), QStringLiteral("Öz"),
                           QStringLiteral("eski")}));
}

TEST_F(CihazKullaniciTest, ClockReadAndSet) {
    komut(QStringLiteral("setclock 1 2010-05-23 08:05:00"));
    auto t = baglan(1);
    const KartCihazSaati::Okunan s = KartCihazSaati::oku(*t, 1);
    ASSERT_TRUE(s.okundu);
    EXPECT_EQ(KartCihazSaati::cihazMetni(s), QStringLiteral("23.05.2010  Pazar 08:05"));
    // A time the terminal refuses is not reported as set, though its clock still reads.
    static_cast<TcpCardTerminal&>(*t).setClock([] { return QDateTime(); });
    EXPECT_FALSE(KartCihazSaati::esitle(*t, 1));
    EXPECT_TRUE(KartCihazSaati::oku(*t, 1).okundu);
    static_cast<TcpCardTerminal&>(*t).setClock({});
    EXPECT_TRUE(KartCihazSaati::esitle(*t, 1));
    const KartCihazSaati::Okunan yeni = KartCihazSaati::oku(*t, 1);
    t->CloseLink();
    ASSERT_TRUE(yeni.okundu);
    EXPECT_LE(qAbs(yeni.zaman().secsTo(QDateTime::currentDateTime())), 120);
}

// A card number that is not a number goes as no card (0), a negative one by its low 32 bits; the
// user is sent, not refused. A positive number beyond 32 bits is still refused by name.
TEST_F(CihazKullaniciTest, SayiOlmayanVeEksiKartNumarasi) {
    ASSERT_TRUE(tdb.db().run(QStringLiteral(
        "insert into cihaz_personel (PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum, Secim) values "
        "(1,'AB12','Harfli Kart',0,'',1,1),(2,'-1','Eksi Kart',0,'',1,1),(3,'-4294967291','Çok Eksi',0,'',1,1),"
        "(4,'4294967301','Büyük Kart',0,'',1,1),(5,'99999999999999999999','Dev Kart',0,'',1,1)")));
    auto t = baglan(1);
    const CihazKullanicilari::Sonuc s = CihazKullanicilari::cihazaGonder(tdb.db(), *t, 1);
    t->CloseLink();
    EXPECT_EQ(s.tamam, 3);
    ASSERT_EQ(s.hatalar.size(), 2) << s.hatalar.join('\n').toStdString();
    EXPECT_TRUE(s.hatalar[0].startsWith(QStringLiteral("Kullanıcı 4: kart numarası"))) << s.hatalar[0].toStdString();
    EXPECT_TRUE(s.hatalar[1].startsWith(QStringLiteral("Kullanıcı 5: kart numarası"))) << s.hatalar[1].toStdString();
    EXPECT_EQ(sim.commandLines(QStringLiteral("userinfo 1 1")).lines, QStringList{QStringLiteral("name Harfli Kart")});
    EXPECT_TRUE(sim.commandLines(QStringLiteral("userinfo 1 2")).lines.contains(QStringLiteral("entry 11 0 1 4294967295")));
    EXPECT_TRUE(sim.commandLines(QStringLiteral("userinfo 1 3")).lines.contains(QStringLiteral("entry 11 0 1 5")));
    EXPECT_FALSE(sim.command(QStringLiteral("userinfo 1 4")).ok);
}

// "Cihazdan Al" through a slow line reads every user; a list the terminal stops handing out is a
// failure even when the terminal still answers afterwards.
TEST_F(CihazKullaniciTest, YavasHattaListeTamOkunurKesilenListeHata) {
    for (int e = 1; e <= 40; ++e) komut(QStringLiteral("credential 1 %1 11 %1").arg(e));
    komut(QStringLiteral("rate 1 1500"));   // the list alone (~1.2 KB) takes about 0.8 s to arrive
    auto t = baglan(1);
    t->setTimeoutMs(300);
    CihazKullanicilari::Sonuc s = CihazKullanicilari::tamponaOku(tdb.db(), *t, 1);
    EXPECT_TRUE(s.basarili()) << s.hatalar.join('\n').toStdString();
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select count(*), max(KartNo+0) from cihaz_personel_tampon")),
              QStringList{QStringLiteral("40|40")});

    komut(QStringLiteral("rate 1 0"));
    komut(QStringLiteral("refuse 1 FetchUser 1"));
    s = CihazKullanicilari::tamponaOku(tdb.db(), *t, 1);
    t->CloseLink();
    EXPECT_FALSE(s.basarili());
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select count(*) from cihaz_personel_tampon")), QStringList{"0"});
}
