// The suite on a real 3-node database cluster: changes made through one node govern decisions
// taken through another, Gatekeeper goes on through the next node of its list when its node is
// killed under load (nothing lost or doubled), Warden's batch login and a report work with the
// first node of the list down, and bulk work gives the same rows as on a single server.
// Run by scripts/test against the cluster it starts (label "cluster"); the tests run in order.
#include "KumeOrtami.h"

#include "CoreApp.h"
#include "KanalOrtami.h"
#include "PuantajVerisi.h"
#include "RaporHesapla.h"
#include "TabloMotoru.h"
#include "TestDatabase.h"
#include "TransferIsleme.h"
#include "WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Without a cluster these tests fail rather than pass unseen: scripts/test runs them in its
// cluster pass (which starts one); a plain ctest run leaves them out with -LE cluster.
#define KUME_GEREKLI()                                                                                          \
    if (!Kume::var())                                                                                          \
        GTEST_FAIL() << "no cluster: WARDEN_TEST_CLUSTER_HOSTS is not set (run scripts/test, whose cluster pass " \
                        "starts one, or leave these tests out with ctest -LE cluster)";                          \
    ensureCoreApp()

// The site's database on the cluster (tables on InnoDB), reached through `liste`.
void kumeyiSec(const QString& liste) {
    qputenv("WARDEN_TEST_DB_HOST", liste.toUtf8());
    qputenv("WARDEN_TEST_DB_ENGINE", "InnoDB");
}

QStringList satirlar(const Db& db, const QString& sql) {
    QStringList out;
    QSqlQuery q = db.query();
    if (!db.exec(q, sql)) return {QStringLiteral("HATA")};
    while (q.next()) {
        QStringList s;
        for (int i = 0; i < q.record().count(); ++i) s << q.value(i).toString();
        out << s.join(QLatin1Char('|'));
    }
    return out;
}

int sayi(const DbParams& p, const QString& sql) {
    Db db;
    if (!db.open(p)) return -1;
    const QVariant v = db.scalar(sql);
    return v.isValid() ? v.toInt() : -1;
}

int islemSayisi(KanalOrtami& o, int terminal, const char* islem) {
    int n = 0;
    for (const auto& e : o.sim().journal(terminal)) n += e.op == QLatin1String(islem) ? 1 : 0;
    return n;
}
int unlockSayisi(KanalOrtami& o, int terminal) { return islemSayisi(o, terminal, "unlock"); }

// The last decision logged for a card (access_hareket_logs: refusals are logged too), 1 allowed,
// 2 refused (-1: none yet).
int sonKarar(const DbParams& p, const QString& kart) {
    return sayi(p, QStringLiteral("select GecisDurum from access_hareket_logs where KartNo='%1' order by id desc limit 1")
                       .arg(kart));
}

} // namespace

// Gatekeeper decides through node 2; the administrator's changes go in through node 3.
TEST(Kume, NodeThreeChangesGovernDecisionsThroughNodeTwo) {
    KUME_GEREKLI();
    kumeyiSec(Kume::liste(2));
    KanalOrtami o({1, 2});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    o.cihazEkle(2);
    o.yetkiliPersonelEkle(QStringLiteral("5001"), QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
    o.yetkiliPersonelEkle(QStringLiteral("5002"), QStringLiteral("Ayşe"), QStringLiteral("Demir"), 2, 6);
    ASSERT_TRUE(Kume::ayarlarYaz(o.klasor(), Kume::liste(2), o.veritabani().params()));
    DbParams yonetim = Kume::dugum(3);
    yonetim.database = o.veritabani().params().database;
    Db warden;
    ASSERT_TRUE(warden.open(yonetim));
    ASSERT_TRUE(Kume::esitle(warden));
    DbParams okuma = Kume::dugum(1);   // a third node reads the outcome
    okuma.database = yonetim.database;

    Kume::Program g(QStringLiteral("gatekeeper"), {QStringLiteral("--dir"), o.klasor(), QStringLiteral("--headless")});
    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1 && o.durum(2) == 1; }, 60000)) << g.hata().toStdString();

    // 5001 may pass door 1, 5002 may not. Through node 3 the right at door 1 goes from 5001's
    // department to 5002's; the next decisions through node 2 follow it. (The cards alternate:
    // the same card twice in a row at one door would be a repeat.)
    o.sim().event(1, QStringLiteral("5001"), 2, 0);
    ASSERT_TRUE(waitUntil([&] { return sonKarar(okuma, QStringLiteral("5001")) == 1; }, 20000));
    o.sim().event(1, QStringLiteral("5002"), 2, 0);
    ASSERT_TRUE(waitUntil([&] { return sonKarar(okuma, QStringLiteral("5002")) == 2; }, 20000));
    ASSERT_TRUE(warden.run(QStringLiteral("delete from access_kapi_yetkileri where CihazNo=1")));
    ASSERT_TRUE(warden.run(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, "
                                          "ParmakYetki, KartYetki, SifreYetki) values (1, 1, 6, 3, 1, 1, 1)")));
    const int acilis = unlockSayisi(o, 1);
    const int sesler = islemSayisi(o, 1, "voice");
    o.sim().event(1, QStringLiteral("5001"), 2, 0);
    ASSERT_TRUE(waitUntil([&] { return sonKarar(okuma, QStringLiteral("5001")) == 2; }, 20000));
    o.sim().event(1, QStringLiteral("5002"), 2, 0);
    ASSERT_TRUE(waitUntil([&] { return sonKarar(okuma, QStringLiteral("5002")) == 1; }, 20000));
    // Every decision's feedback sounds once, a granted one after its unlock: with both sounded,
    // every unlock is in.
    EXPECT_TRUE(waitUntil([&] { return islemSayisi(o, 1, "voice") == sesler + 2; }, 10000));
    EXPECT_EQ(unlockSayisi(o, 1), acilis + 1);
}

// The same generated work on a single server (MyISAM) and on the cluster: the same passes, staged
// rows left and day and pass rows of the attendance computation.
TEST(Kume, TransferAndComputationGiveTheSameRowsAsOneServer) {
    KUME_GEREKLI();
    DbParams kume = TestDatabase::serverParams();
    kume.host = Kume::liste(3);
    TestDatabase tek(TestDatabase::SharedTablesUpgraded, TestDatabase::serverParams(), QStringLiteral("MyISAM"));
    TestDatabase kumede(TestDatabase::SharedTablesUpgraded, kume, QStringLiteral("InnoDB"));
    ASSERT_TRUE(tek.ok() && kumede.ok()) << tek.error().toStdString() << kumede.error().toStdString();
    PuantajVerisiAyarlari v;
    v.kisiSayisi = 40;
    for (TestDatabase* t : {&tek, &kumede}) {
        QString hata;
        ASSERT_TRUE(PuantajVerisiUret(t->db(), v, &hata)) << hata.toStdString();
        ASSERT_TRUE(t->db().run(QStringLiteral(
            "insert into access_cihazlar (CihazNo, CihazNoSTR, Adi, KapiGrupID, GirisCikisDurum) values "
            "(1, '1', 'Giriş', 1, 1), (2, '2', 'Çıkış', 1, 2)")));
        // Staged records of every person over twenty days, a few of them for unknown cards and terminals.
        ASSERT_TRUE(t->db().run(QStringLiteral(
            "insert into access_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) "
            "select if(s.seq % 97 = 0, '999999', p.KartNo), date_format('2026-04-01' + interval (s.seq % 20) day, "
            "'%Y/%m/%d'), sec_to_time(25200 + (s.seq * 1237 + p.id * 61) % 43200), if(s.seq % 89 = 0, '7', "
            "1 + s.seq % 2), s.seq % 2, '0', '0' from personel p join seq_1_to_60 s order by p.id, s.seq")));
    }
    TransferSayaclari sa, sb;
    QString hata;
    ASSERT_TRUE(TransferIsle(tek.db(), sa, IslemeBicimi::Hizli, {}, &hata)) << hata.toStdString();
    ASSERT_TRUE(TransferIsle(kumede.db(), sb, IslemeBicimi::Hizli, {}, &hata)) << hata.toStdString();
    EXPECT_EQ(sa.islenen, sb.islenen);
    EXPECT_EQ(sa.hatali, sb.hatali);
    EXPECT_GT(sa.islenen, 1000);
    // Ids differ on a cluster (each node hands out its own); the contents must not.
    const QString gecis = QStringLiteral("select PersonelID, Tarih, Saat, ElleGiris, GirisIzin, CihazID, KapiID, Mesaj, "
                                         "GirisCikisDurum, GecisTip from access_hareketler order by 1,2,3,4,5,6,7,8,9,10");
    const QString bekleyen = QStringLiteral("select KartNo, Tarih, Saat, CihazNo, GCDurum, HataNo from access_transfer "
                                            "order by 1,2,3,4,5,6");
    for (const QString& sql : {gecis, bekleyen}) EXPECT_EQ(satirlar(tek.db(), sql), satirlar(kumede.db(), sql)) << sql.toStdString();

    HesapAyarlari a;
    a.baslangic = v.baslangic;
    a.bitis = v.bitis;
    a.kullaniciId = 1;
    HesapSonucu ra, rb;
    ASSERT_TRUE(RaporHesapla(tek.db(), a, &ra, &hata)) << hata.toStdString();
    ASSERT_TRUE(RaporHesapla(kumede.db(), a, &rb, &hata)) << hata.toStdString();
    EXPECT_EQ(ra.gunSatiri, rb.gunSatiri);
    EXPECT_EQ(ra.hareketSatiri, rb.hareketSatiri);
    EXPECT_GT(ra.gunSatiri, 500);
    const QString gun = QStringLiteral("select PersonelID, Tarih, KartNo, SicilNo, Adi, Soyadi, Durum, Vardiya, GecGelme, "
                                       "ErkenCikma, FazlaMesai, NormalCalisma from raporpersonelgun order by 1,2");
    const QString hareket = QStringLiteral("select g.PersonelID, g.Tarih, h.GirisSaat, h.GirisMudahale, h.GirisCihaz, "
                                           "h.CikisSaat, h.CikisMudahale, h.CikisCihaz from raporpersonelhareket h join "
                                           "raporpersonelgun g on g.RaporID=h.RaporID and g.KullaniciID=h.KullaniciID "
                                           "order by 1,2,3,6");
    for (const QString& sql : {gun, hareket}) EXPECT_EQ(satirlar(tek.db(), sql), satirlar(kumede.db(), sql)) << sql.toStdString();
}

// kill -9 of Gatekeeper's node under 10 events/s: decisions go on through the next node of the
// list; every door opened has its pass, none twice. Then, with that node still down, Warden's
// batch login and a report through a list that starts with it.
TEST(Kume, GatekeepersNodeKilledUnderLoad) {
    KUME_GEREKLI();
    constexpr int Terminal = 4, Hiz = 10, IlkKart = 700000, Kisi = 600;
    kumeyiSec(Kume::liste(1));
    QList<int> nolar;
    for (int no = 1; no <= Terminal; ++no) nolar << no;
    KanalOrtami o(nolar);
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    for (int no : nolar) o.cihazEkle(no);
    ASSERT_TRUE(o.calistir(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, GirisTarihi, Departman) select seq, "
                                          "'Kişi', concat('No ', seq), '2000-01-01', 5 from seq_%1_to_%2")
                               .arg(IlkKart)
                               .arg(IlkKart + Kisi - 1)));
    ASSERT_TRUE(o.calistir(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, "
                                          "KartYetki) select seq, 1, 5, 3, 1 from seq_1_to_%1")
                               .arg(Terminal)));
    ASSERT_TRUE(Kume::ayarlarYaz(o.klasor(), Kume::liste(1), o.veritabani().params()));
    DbParams ikinci = Kume::dugum(2);
    ikinci.database = o.veritabani().params().database;
    auto yazilan = [&] { return sayi(ikinci, QStringLiteral("select count(*) from access_hareketler")); };

    Kume::Program g(QStringLiteral("gatekeeper"), {QStringLiteral("--dir"), o.klasor(), QStringLiteral("--headless")});
    ASSERT_TRUE(waitUntil([&] { return sayi(ikinci, QStringLiteral("select count(*) from access_cihazlar where Durum=1")) ==
                                       Terminal; }, 60000));

    // Each event a card of its own: a pass twice is a double, not a second visit.
    std::atomic<bool> dur{false};
    std::atomic<int> gonderilen{0};
    const quint16 kontrol = o.sim().controlPort();
    std::thread gonderici([&] {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), kontrol);
        if (!s.waitForConnected(5000)) return;
        QElapsedTimer saat;
        saat.start();
        for (int i = 0; !dur && i < Kisi; ++i) {
            while (!dur && saat.elapsed() < qint64(i) * 1000 / Hiz) QThread::msleep(2);
            s.write(QStringLiteral("event %1 %2 2 0\n").arg(1 + i % Terminal).arg(IlkKart + i).toUtf8());
            while (!s.canReadLine() && s.waitForReadyRead(5000)) {}
            if (s.readLine().startsWith("OK ")) ++gonderilen;
        }
    });
    ASSERT_TRUE(waitUntil([&] { return yazilan() > 20; }, 30000)) << "decisions written before the kill";
    const int once = yazilan();
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(Kume::oldur(1));
    const bool devam = waitUntil([&] { return yazilan() > once + 1; }, 60000);
    const double sure = double(t.elapsed()) / 1000;
    std::printf("[ cluster ] passes written again %.1f s after Gatekeeper's node was killed\n", sure);
    EXPECT_TRUE(devam) << "no pass written through the next node";
    EXPECT_TRUE(waitUntil([&] { return yazilan() > once + 60; }, 60000)) << "decisions go on after the failover";
    dur = true;
    gonderici.join();

    // Every opened door has its pass, also the one whose decision was in flight when the node
    // died (written again on the next node under its key), and no pass is without its door.
    auto acilis = [&] {
        int n = 0;
        for (int no : nolar) n += unlockSayisi(o, no);
        return n;
    };
    auto gecis = [&] { return sayi(ikinci, QStringLiteral("select count(*) from access_hareketler where GirisIzin=1")); };
    EXPECT_TRUE(waitUntil([&] { return gecis() == acilis() && acilis() > once + 60; }, 30000))
        << "passes " << gecis() << ", doors opened " << acilis();
    EXPECT_EQ(sayi(ikinci, QStringLiteral("select count(*) from (select PersonelID from access_hareketler group by "
                                          "PersonelID having count(*) > 1) x")),
              0)
        << "no pass written twice";
    EXPECT_EQ(sayi(ikinci, QStringLiteral("select count(*) - count(distinct KararNo) from access_hareketler")), 0)
        << "every pass under a decision key of its own";

    // Node 1 is still down: Warden's batch login and a report through the list starting with it.
    TestDatabase demo(TestDatabase::SharedTablesAndDemo, [] {
        DbParams p = TestDatabase::serverParams();
        p.host = Kume::liste(2);
        return p;
    }(), QStringLiteral("InnoDB"));
    ASSERT_TRUE(demo.ok()) << demo.error().toStdString();
    QTemporaryDir klasor;
    ASSERT_TRUE(Kume::ayarlarYaz(klasor.path(), Kume::liste(1), demo.params()));
    QDir().mkpath(klasor.filePath(QStringLiteral("Raporlar/Access")));
    for (const char* f : {"_ortak.inc", "Access/GunlukGecisListesi.php"})
        QFile::copy(TestDatabase::sourceFile(QStringLiteral("Raporlar/") + QString::fromLatin1(f)),
                    klasor.filePath(QStringLiteral("Raporlar/") + QString::fromLatin1(f)));
    const QStringList giris{QStringLiteral("--dir"), klasor.path(), QStringLiteral("--user"), QStringLiteral("admin"),
                            QStringLiteral("--password"), QStringLiteral("admin123")};
    Kume::Program kim(QStringLiteral("warden"), giris + QStringList{QStringLiteral("whoami")});
    EXPECT_EQ(kim.bitir(), 0) << kim.hata().toStdString();
    EXPECT_TRUE(kim.cikti().contains(QStringLiteral("kullanıcı admin"))) << kim.cikti().toStdString();
    const QString html = klasor.filePath(QStringLiteral("liste.htm"));
    const QString dun = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    Kume::Program rapor(QStringLiteral("warden"),
                        giris + QStringList{QStringLiteral("report"), QStringLiteral("GunlukGecisListesi"),
                                            QStringLiteral("--from"), dun, QStringLiteral("--to"), dun,
                                            QStringLiteral("--all"), QStringLiteral("--out"), html});
    EXPECT_EQ(rapor.bitir(), 0) << rapor.hata().toStdString();
    QFile h(html);
    EXPECT_TRUE(h.open(QIODevice::ReadOnly) && h.size() > 0);

    EXPECT_TRUE(Kume::baslat()) << "node 1 did not rejoin";
}

// A table engine change to MyISAM on a cluster node is refused: the cluster would stop
// replicating those tables. The server answers the wsrep variable as 1, not "ON".
TEST(Kume, MyIsamConversionIsRefusedOnANode) {
    KUME_GEREKLI();
    kumeyiSec(Kume::liste(1));
    TestDatabase t(TestDatabase::SharedTables);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    EXPECT_TRUE(kumeDugumu(t.db()));
    QString hata;
    EXPECT_FALSE(MotoraDonustur(t.db(), QStringLiteral("MyISAM"), [](const QString&) {}, &hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("kümesinin düğümü"))) << hata.toStdString();
    EXPECT_EQ(t.db().scalar(QStringLiteral("select ENGINE from information_schema.TABLES where TABLE_SCHEMA=database() "
                                           "and TABLE_NAME='personel'")).toString(),
              QStringLiteral("InnoDB"));
}
