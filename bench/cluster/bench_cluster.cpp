// The suite on a 3-node database cluster beside a single server with MyISAM and with InnoDB tables:
//  - where a decision's time goes on each (its reads, its writes and commit, the terminal path);
//  - card-to-unlock latency at 20, 200, 300 and 400 events/s (median, p99; ratios to the single
//    InnoDB server) and the highest rate each keeps without a growing queue;
//  - Gatekeeper's failover: kill -9 of its node under 10 events/s, seconds to the next pass
//    written through the next node of its list (KILLS cycles, each on the node it moved to), and
//    the doors opened without a pass or passes written twice, with offline decisions off and on;
//  - transfer processing (staged rows per second) and the attendance computation (seconds).
//
//   bench_cluster [SECONDS [KILLS [PERSONS [failover]]]]   through bench/cluster/run (it starts the servers);
//   "failover": only the kills
#include "GecikmeOlcumu.h"
#include "KumeOrtami.h"
#include "PuantajVerisi.h"
#include "RaporHesapla.h"
#include "TransferIsleme.h"

#include "GecisSorgulari.h"
#include "VeritabaniKaynagi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <map>
#include <thread>

namespace {
// Number of terminals in the latency runs and in the breakdown; device numbers cycle through
// 1..Terminal.
constexpr int Terminal = 20;
// Latency is reported at each of these rates, in events per second. Tavanlar is tried in ascending
// order, and the search stops at the first rate that falls behind.
constexpr int Hizlar[] = {20, 200, 300, 400};
// Rates tried for the highest one kept without a growing queue.
constexpr int Tavanlar[] = {400, 600, 800, 1000, 1400};

// One setup under test: its host list, port, table engine and KapiOnceAcilir flag. The order in
// yapilar() matters: index 1 (single InnoDB) is the baseline for the ratios, and index 2 (the
// cluster) is the one failover uses.
struct Yapi {
    const char* ad;
    QString host;
    int port;
    QString motor;
    bool kapiOnce = false;   // KapiOnceAcilir: the door opens first, the rows follow together
};

// The cluster setups take Kume::liste(1) as host and keep the single server's port.
std::vector<Yapi> yapilar() {
    const DbParams tek = TestDatabase::serverParams();
    return {{"single server, MyISAM", tek.host, tek.port, QStringLiteral("MyISAM")},
            {"single server, InnoDB", tek.host, tek.port, QStringLiteral("InnoDB")},
            {"3-node cluster", Kume::liste(1), tek.port, QStringLiteral("InnoDB")},
            {"single InnoDB, door first", tek.host, tek.port, QStringLiteral("InnoDB"), true},
            {"cluster, door first", Kume::liste(1), tek.port, QStringLiteral("InnoDB"), true}};
}

// The test support reads the server and the engine from the environment.
void sec(const Yapi& y) {
    // Must run before a KanalOrtami or TestDatabase is built for a setup, because those read these
    // variables when they are constructed.
    qputenv("WARDEN_TEST_DB_HOST", y.host.toUtf8());
    qputenv("WARDEN_TEST_DB_PORT", QByteArray::number(y.port));
    qputenv("WARDEN_TEST_DB_ENGINE", y.motor.toUtf8());
}

double saniye(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Opens a fresh connection on each call, so it still answers after a node was killed. It returns
// -1 when the connection or the query fails.
int sayi(const DbParams& p, const QString& sql) {
    Db db;
    if (!db.open(p)) return -1;
    const QVariant v = db.scalar(sql);
    return v.isValid() ? v.toInt() : -1;
}

// The queue does not grow: (almost) every event decided while the events came, and the median
// still that of a decision rather than of a wait.
bool yetisti(const GecikmeOlcumu::Sonuc& r, int hiz) {
    // Example at 400/s: it needs no fewer decisions than events sent, at least 380 decisions per
    // second, and a median below 20 ms.
    return r.baglandi && r.kararlar >= int(r.gonderilen) && r.kararSaniyede >= 0.95 * hiz &&
           percentile(r.gecikme, 50) < 20.0;
}

// Where a decision's time goes, on the database alone (no terminal): the reads of a granted
// decision (terminal, person, special permission, authorization), the whole decision (reads,
// writes, commit), so the writes are the difference.
struct Kirilim {
    double okuma = 0, karar = 0;
};

// Runs Adet=1500 decisions, with devices cycling over Terminal and cards over KisiSayisi. The
// first timer covers the four reads through VeritabaniKaynagi, the second the whole
// GecisKontrolEt. Both medians are in ms. z advances one second per iteration, so every decision
// gets its own timestamp.
Kirilim kirilim(KanalOrtami& o) {
    Kirilim k;
    constexpr int Adet = 1500;
    GecisMotoru motor(o.veritabani().db());
    VeritabaniKaynagi vt(o.veritabani().db());
    const QString grup = GecisSorgulari::grupKolonu(3);
    std::vector<double> okuma, karar;
    QDateTime z(QDate(2026, 12, 14), QTime(8, 0));
    for (int i = 0; i < Adet; ++i) {
        const int cihaz = 1 + i % Terminal;
        const QString kart = QString::number(BenchSitesi::IlkKart + i % BenchSitesi::KisiSayisi);
        QElapsedTimer t;
        t.start();
        vt.oku(GecisSorgulari::Cihaz, {cihaz}, {});
        auto kisi = vt.oku(GecisSorgulari::Personel, {kart}, grup);
        // id is 0 when the card matched no person. The permission read still runs with it, so
        // every iteration does all four reads.
        const int id = kisi && !kisi->empty() ? kisi->front().value(0).toInt() : 0;
        vt.oku(GecisSorgulari::OzelIzin, {cihaz, "2026-12-14", "2026-12-14", "08:00:00", "08:00:00", id},
               GecisSorgulari::yetkiKolonu(2));
        vt.oku(GecisSorgulari::Yetki, {cihaz, 5, 3}, QStringLiteral("Pazartesi"));
        okuma.push_back(double(t.nsecsElapsed()) / 1e6);
        z = z.addSecs(1);
        t.restart();
        motor.GecisKontrolEt(kart, cihaz, 2, z, 0);
        karar.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    k.okuma = percentile(okuma, 50);
    k.karar = percentile(karar, 50);
    return k;
}

// For each setup it builds a site with Terminal devices, sets KapiOnceAcilir and measures the
// breakdown. It then empties access_hareketler, so the latency runs start from an empty table. It
// measures each rate for sure seconds, then searches the ceiling with runs of half that length, at
// least 2 s.
void gecikme(int sure) {
    std::printf("Card-to-unlock over %d terminals, %d s per rate; median / p99 in ms (ratio to single InnoDB)\n",
                Terminal, sure);
    struct Satir {
        Kirilim k;
        std::map<int, GecikmeOlcumu::Sonuc> olcum;
        int tavan = 0;
    };
    std::vector<Satir> satirlar;
    for (const Yapi& y : yapilar()) {
        sec(y);
        QList<int> nolar;
        for (int no = 1; no <= Terminal; ++no) nolar << no;
        KanalOrtami o(nolar);
        Satir st;
        // A setup that cannot start still pushes an empty Satir. This keeps satirlar's indexes
        // aligned with yapilar() for ad(i) and for the baseline pick.
        if (!o.hazir()) {
            std::printf("  %-24s %s\n", y.ad, qPrintable(o.hata()));
            satirlar.push_back(st);
            continue;
        }
        BenchSitesi::kur(o, Terminal);
        o.ayarYaz(QStringLiteral("KapiOnceAcilir"), y.kapiOnce ? 1 : 0);
        st.k = kirilim(o);
        o.calistir(QStringLiteral("truncate table access_hareketler"));
        for (int hiz : Hizlar) st.olcum[hiz] = GecikmeOlcumu::olc(o, Terminal, hiz, sure);
        for (int hiz : Tavanlar) {
            // A ceiling of 0 means that even 400/s fell behind.
            if (!yetisti(GecikmeOlcumu::olc(o, Terminal, hiz, std::max(2, sure / 2)), hiz)) break;
            st.tavan = hiz;
        }
        satirlar.push_back(std::move(st));
        std::printf("  %-24s measured\n", y.ad);
        std::fflush(stdout);
    }
    const auto ad = [](size_t i) { return yapilar()[i].ad; };
    std::printf("\n  Decision on the database alone (median ms): reads | whole decision | writes+commit\n");
    for (size_t i = 0; i < satirlar.size(); ++i)
        std::printf("  %-24s %6.3f | %6.3f | %6.3f\n", ad(i), satirlar[i].k.okuma, satirlar[i].k.karar,
                    satirlar[i].k.karar - satirlar[i].k.okuma);
    // The baseline is single InnoDB at index 1, falling back to index 0 when only one row exists.
    // at(hiz) requires the baseline to hold a measurement for every rate.
    const Satir& taban = satirlar.size() > 1 ? satirlar[1] : satirlar[0];
    for (int hiz : Hizlar) {
        std::printf("  %4d ev/s", hiz);
        const auto& t = taban.olcum.at(hiz);
        const double tm = percentile(t.gecikme, 50), tp = percentile(t.gecikme, 99);
        for (size_t i = 0; i < satirlar.size(); ++i) {
            const auto it = satirlar[i].olcum.find(hiz);
            if (it == satirlar[i].olcum.end()) continue;
            const double m = percentile(it->second.gecikme, 50), p = percentile(it->second.gecikme, 99);
            // Ratios are to the baseline's median and p99. A zero baseline value prints a ratio of
            // 0.
            std::printf("  | %s: %7.2f / %8.2f (x%.2f / x%.2f) lost %d", ad(i), m, p, tm > 0 ? m / tm : 0.0,
                        tp > 0 ? p / tp : 0.0, it->second.kayip);
        }
        std::printf("\n");
    }
    std::printf("  highest rate without a growing queue (of");
    for (int hiz : Tavanlar) std::printf(" %d", hiz);
    std::printf("):");
    for (size_t i = 0; i < satirlar.size(); ++i) std::printf("  %s %d", ad(i), satirlar[i].tavan);
    std::printf("\n");
    std::fflush(stdout);
}

// Counts unlock entries across the simulator's journals of the given terminals, that is, the doors
// it opened.
int unlockSayisi(KanalOrtami& o, const QList<int>& nolar) {
    int n = 0;
    for (int no : nolar)
        for (const auto& e : o.sim().journal(no)) n += e.op == QLatin1String("unlock") ? 1 : 0;
    return n;
}

// Runs donguler kill cycles on the cluster setup, with one Gatekeeper process on node 1 first.
// While a sender thread presents cards, it kills the node Gatekeeper is on and times how long
// until passes appear on the next node. It then compares doors opened, granted rows and senders'
// OK replies. Nothing runs when donguler is 0 or less.
void failover(int donguler, bool cevrimdisi, bool kapiOnce = false) {
    if (donguler <= 0) return;
    std::printf("Failover: kill -9 of Gatekeeper's node under 10 events/s (headless program, list n1,n2,n3), "
                "offline decisions %s%s\n", cevrimdisi ? "on" : "off", kapiOnce ? ", door first" : "");
    sec(yapilar()[2]);
    // Kisi persons hold cards Ilk..Ilk+4999, and event i uses card Ilk+i. Each card is therefore
    // presented at most once, which lets a distinct PersonelID count stand for doors that got a
    // pass.
    constexpr int Kisi = 5000, Ilk = 800000, Olay = 10, Kapi = 4;
    QList<int> nolar{1, 2, 3, 4};
    KanalOrtami o(nolar);
    if (!o.hazir()) {
        std::printf("  %s\n", qPrintable(o.hata()));
        return;
    }
    for (int no : nolar) o.cihazEkle(no);
    o.calistir(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, GirisTarihi, Departman) select seq, 'Kişi', "
                              "concat('No ', seq), '2000-01-01', 5 from seq_%1_to_%2").arg(Ilk).arg(Ilk + Kisi - 1));
    o.calistir(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, KartYetki) "
                              "select seq, 1, 5, 3, 1 from seq_1_to_%1").arg(Kapi));
    // Gatekeeper's settings get the cluster node list, and both switches are written before the
    // program starts.
    Kume::ayarlarYaz(o.klasor(), Kume::liste(1), o.veritabani().params());
    o.ayarYaz(QStringLiteral("CevrimdisiKarar"), cevrimdisi ? 1 : 0);
    o.ayarYaz(QStringLiteral("KapiOnceAcilir"), kapiOnce ? 1 : 0);
    Kume::Program g(QStringLiteral("gatekeeper"), {QStringLiteral("--dir"), o.klasor(), QStringLiteral("--headless")});
    DbParams ilk = Kume::dugum(1);
    ilk.database = o.veritabani().params().database;
    // Waits up to 60 s until all Kapi device rows on node 1 have Durum=1, so the load starts only
    // once every door is marked.
    waitUntil([&] { return sayi(ilk, QStringLiteral("select count(*) from access_cihazlar where Durum=1")) == Kapi; },
              60000);
    std::atomic<bool> dur{false};
    std::atomic<int> gonderilen{0};
    // Event i is due at i*1000/Olay ms, one every 100 ms. The thread waits for one reply line per
    // event and counts the "OK " replies. It stops on dur or after Kisi events, which takes 500 s
    // at 10/s.
    std::thread gonderici([&] {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), o.sim().controlPort());
        if (!s.waitForConnected(5000)) return;
        QElapsedTimer saat;
        saat.start();
        for (int i = 0; !dur && i < Kisi; ++i) {
            while (!dur && saat.elapsed() < qint64(i) * 1000 / Olay) QThread::msleep(2);
            s.write(QStringLiteral("event %1 %2 2 0\n").arg(1 + i % Kapi).arg(Ilk + i).toUtf8());
            while (!s.canReadLine() && s.waitForReadyRead(5000)) {}
            if (s.readLine().startsWith("OK ")) ++gonderilen;
        }
    });
    std::vector<double> sureler;
    DbParams okuyan;
    for (int i = 0; i < donguler; ++i) {
        // Cycle i kills node 1 + i % n, and the count is read on the next node. With 3 nodes:
        // cycle 0 kills 1 and reads 2, cycle 1 kills 2 and reads 3, cycle 2 kills 3 and reads 1.
        // Kume::baslat brings the killed node back before the next cycle.
        const int olen = 1 + i % Kume::dugumSayisi();             // the node Gatekeeper is on now
        okuyan = Kume::dugum(1 + (olen % Kume::dugumSayisi()));
        okuyan.database = o.veritabani().params().database;
        auto yazilan = [&] { return sayi(okuyan, QStringLiteral("select count(*) from access_hareketler")); };
        // Five seconds of traffic before each kill, so the count taken as the baseline reflects
        // ongoing writes.
        QThread::sleep(5);
        const int once = yazilan();
        QElapsedTimer t;
        t.start();
        Kume::oldur(olen);
        // Waits for at least two rows beyond the pre-kill count, up to 120 s. The recorded time
        // includes the wait even when it runs out.
        waitUntil([&] { return yazilan() > once + 1; }, 120000);
        sureler.push_back(saniye(t));
        std::printf("  cycle %d: node %d killed, passes written again after %.1f s\n", i + 1, olen, sureler.back());
        std::fflush(stdout);
        Kume::baslat();
    }
    QThread::sleep(3);
    dur = true;
    gonderici.join();
    // The last decisions, and with offline decisions the journal's replay, settle.
    for (int son = -1, k = 0; k < 15; ++k) {
        const int n = sayi(okuyan, QStringLiteral("select count(*) from access_hareketler"));
        if (n == son) break;
        son = n;
        QThread::sleep(2);
    }
    // Each card is shown once, so the differences count the outcomes: acilan - kisiler is doors
    // opened without a distinct granted pass, gecis - kisiler is rows written twice, and
    // gonderilen - acilan is acknowledged events that opened no door. Each is divided by the kill
    // count, and the first and last are clipped at 0.
    const int acilan = unlockSayisi(o, nolar);
    const int gecis = sayi(okuyan, QStringLiteral("select count(*) from access_hareketler where GirisIzin=1"));
    const int kisiler = sayi(okuyan, QStringLiteral("select count(distinct PersonelID) from access_hareketler "
                                                   "where GirisIzin=1"));
    std::printf("  failover: median %.1f s, max %.1f s over %d kills; events %d, doors opened %d, passes %d: "
                "opened without a pass %.1f per kill, written twice %.1f per kill, not opened %.1f per kill\n",
                percentile(sureler, 50), percentile(sureler, 100), donguler, gonderilen.load(), acilan, gecis,
                double(std::max(0, acilan - kisiler)) / donguler, double(gecis - kisiler) / donguler,
                double(std::max(0, gonderilen.load() - acilan)) / donguler);
    // What Gatekeeper met meanwhile: its failed statements by MySQL error number (Log.ini).
    QFile log(o.klasor() + QStringLiteral("/Log.ini"));
    // Counted by the text after "HataKodu="; the std::map prints them in key order.
    std::map<QString, int> hatalar;
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray& satir : log.readAll().split('\n'))
            if (satir.startsWith("HataKodu=")) ++hatalar[QString::fromLatin1(satir.mid(9)).trimmed()];
    std::printf("  statements failed (Log.ini, by error number):");
    for (const auto& [no, adet] : hatalar) std::printf(" %s x%d", qPrintable(no), adet);
    std::printf("%s\n", hatalar.empty() ? " none" : "");
    std::fflush(stdout);
}

// For each setup that is not door first, it builds a fresh TestDatabase with the upgraded shared
// tables and generates kisi persons' attendance data. It adds two devices and 60 staged transfer
// rows per personel row (personel joined with seq_1_to_60). It then times TransferIsle and
// RaporHesapla separately.
void toplu(int kisi) {
    std::printf("Bulk work: %d persons, a month of passes; transfer of 60 staged records per person\n", kisi);
    for (const Yapi& y : yapilar()) {
        if (y.kapiOnce) continue;   // the bulk work does not decide
        DbParams p = TestDatabase::serverParams();
        p.host = y.host;
        p.port = y.port;
        TestDatabase t(TestDatabase::SharedTablesUpgraded, p, y.motor);
        PuantajVerisiAyarlari v;
        v.kisiSayisi = kisi;
        QString hata;
        // Any failure while building the data prints the errors and skips to the next setup.
        if (!t.ok() || !PuantajVerisiUret(t.db(), v, &hata) ||
            !t.db().run(QStringLiteral("insert into access_cihazlar (CihazNo, CihazNoSTR, Adi, KapiGrupID, "
                                       "GirisCikisDurum) values (1, '1', 'Giriş', 1, 1), (2, '2', 'Çıkış', 1, 2)"),
                        {}, &hata) ||
            !t.db().run(QStringLiteral("insert into access_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                       "HataNo) select p.KartNo, date_format('2026-04-01' + interval (s.seq % 20) day, "
                                       "'%Y/%m/%d'), sec_to_time(25200 + (s.seq * 1237 + p.id * 61) % 43200), "
                                       "1 + s.seq % 2, s.seq % 2, '0', '0' from personel p join seq_1_to_60 s"),
                        {}, &hata)) {
            std::printf("  %-24s %s %s\n", y.ad, qPrintable(t.error()), qPrintable(hata));
            continue;
        }
        const int satir = t.db().scalar(QStringLiteral("select count(*) from access_transfer")).toInt();
        TransferSayaclari sayac;
        QElapsedTimer s;
        s.start();
        const bool ok1 = TransferIsle(t.db(), sayac, IslemeBicimi::Hizli, {}, &hata);
        const double aktarim = saniye(s);
        HesapAyarlari a;
        a.baslangic = v.baslangic;
        a.bitis = v.bitis;
        a.kullaniciId = 1;
        HesapSonucu r;
        s.restart();
        const bool ok2 = RaporHesapla(t.db(), a, &r, &hata);
        const double hesap = saniye(s);
        // rows/s is the staged count over the transfer seconds. A failed step is marked FAILED,
        // and its timing is still printed.
        std::printf("  %-24s transfer %6d rows %8.0f rows/s%s   computation %5d days %6.2f s%s\n", y.ad, satir,
                    satir / aktarim, ok1 ? "" : " (FAILED)", r.gunSatiri, hesap, ok2 ? "" : " (FAILED)");
        std::fflush(stdout);
    }
}
} // namespace

// Runs only when Kume::var() holds. The arguments are clamped: seconds at least 1, kills at least
// 0, persons at least 1. Failover runs three times: offline decisions off, on, and off with door
// first. A kill count of 0 makes all three return at once.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    useDefaultBinDir();
    if (!Kume::var()) {
        std::fprintf(stderr, "bench_cluster: run it through bench/cluster/run\n");
        return 2;
    }
    const int sure = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int kill = argc > 2 ? std::max(0, std::atoi(argv[2])) : 3;
    const int kisi = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;
    // "failover": only the kills (the latency and bulk parts take minutes).
    const bool yalnizFailover = argc > 4 && qstrcmp(argv[4], "failover") == 0;
    if (!yalnizFailover) {
        gecikme(sure);
        toplu(kisi);
    }
    failover(kill, false);
    failover(kill, true);
    failover(kill, false, true);
    return 0;
}
