// The suite on a 3-node database cluster beside a single server with MyISAM and with InnoDB tables:
//  - card-to-unlock latency at 200 events/s (median, p99; ratios to the single MyISAM server);
//  - Gatekeeper's failover: kill -9 of its node under 10 events/s, seconds to the next pass
//    written through the next node of its list (KILLS cycles, each on the node it moved to);
//  - transfer processing (staged rows per second) and the attendance computation (seconds).
//
//   bench_cluster [SECONDS [KILLS [PERSONS]]]   through bench/cluster/run (it starts the servers)
#include "GecikmeOlcumu.h"
#include "KumeOrtami.h"
#include "PuantajVerisi.h"
#include "RaporHesapla.h"
#include "TransferIsleme.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

namespace {
constexpr int Terminal = 20, Hiz = 200;

struct Yapi {
    const char* ad;
    QString host;
    int port;
    QString motor;
};

std::vector<Yapi> yapilar() {
    const DbParams tek = TestDatabase::serverParams();
    return {{"single server, MyISAM", tek.host, tek.port, QStringLiteral("MyISAM")},
            {"single server, InnoDB", tek.host, tek.port, QStringLiteral("InnoDB")},
            {"3-node cluster", Kume::liste(1), tek.port, QStringLiteral("InnoDB")}};
}

// The test support reads the server and the engine from the environment.
void sec(const Yapi& y) {
    qputenv("WARDEN_TEST_DB_HOST", y.host.toUtf8());
    qputenv("WARDEN_TEST_DB_PORT", QByteArray::number(y.port));
    qputenv("WARDEN_TEST_DB_ENGINE", y.motor.toUtf8());
}

double saniye(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

int sayi(const DbParams& p, const QString& sql) {
    Db db;
    if (!db.open(p)) return -1;
    const QVariant v = db.scalar(sql);
    return v.isValid() ? v.toInt() : -1;
}

void gecikme(int sure) {
    std::printf("Card-to-unlock at %d events/s over %d terminals, %d s each\n", Hiz, Terminal, sure);
    double tabanMedyan = 0, tabanP99 = 0;
    for (const Yapi& y : yapilar()) {
        sec(y);
        QList<int> nolar;
        for (int no = 1; no <= Terminal; ++no) nolar << no;
        KanalOrtami o(nolar);
        if (!o.hazir()) {
            std::printf("  %-24s %s\n", y.ad, qPrintable(o.hata()));
            continue;
        }
        BenchSitesi::kur(o, Terminal);
        const GecikmeOlcumu::Sonuc r = GecikmeOlcumu::olc(o, Terminal, Hiz, sure);
        const double medyan = percentile(r.gecikme, 50), p99 = percentile(r.gecikme, 99);
        if (tabanMedyan == 0) {
            tabanMedyan = medyan;
            tabanP99 = p99;
        }
        std::printf("  %-24s median %6.2f ms (x%.2f)  p99 %7.2f ms (x%.2f)  decided %d of %zu  lost %d\n", y.ad,
                    medyan, tabanMedyan > 0 ? medyan / tabanMedyan : 0.0, p99, tabanP99 > 0 ? p99 / tabanP99 : 0.0,
                    r.kararlar, r.gonderilen, r.kayip);
        std::fflush(stdout);
    }
}

void failover(int donguler) {
    if (donguler <= 0) return;
    std::printf("Failover: kill -9 of Gatekeeper's node under 10 events/s (headless program, list n1,n2,n3)\n");
    sec(yapilar()[2]);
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
    Kume::ayarlarYaz(o.klasor(), Kume::liste(1), o.veritabani().params());
    Kume::Program g(QStringLiteral("gatekeeper"), {QStringLiteral("--dir"), o.klasor(), QStringLiteral("--headless")});
    std::atomic<bool> dur{false};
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
            s.readLine();
        }
    });
    std::vector<double> sureler;
    for (int i = 0; i < donguler; ++i) {
        const int olen = 1 + i % Kume::dugumSayisi();             // the node Gatekeeper is on now
        DbParams okuyan = Kume::dugum(1 + (olen % Kume::dugumSayisi()));
        okuyan.database = o.veritabani().params().database;
        auto yazilan = [&] { return sayi(okuyan, QStringLiteral("select count(*) from access_hareketler")); };
        QThread::sleep(5);
        const int once = yazilan();
        QElapsedTimer t;
        t.start();
        Kume::oldur(olen);
        waitUntil([&] { return yazilan() > once + 1; }, 120000);
        sureler.push_back(saniye(t));
        std::printf("  cycle %d: node %d killed, passes written again after %.1f s\n", i + 1, olen, sureler.back());
        std::fflush(stdout);
        Kume::baslat();
    }
    dur = true;
    gonderici.join();
    std::printf("  failover: median %.1f s, max %.1f s over %d kills\n", percentile(sureler, 50),
                percentile(sureler, 100), donguler);
}

void toplu(int kisi) {
    std::printf("Bulk work: %d persons, a month of passes; transfer of 60 staged records per person\n", kisi);
    for (const Yapi& y : yapilar()) {
        DbParams p = TestDatabase::serverParams();
        p.host = y.host;
        p.port = y.port;
        TestDatabase t(TestDatabase::SharedTablesUpgraded, p, y.motor);
        PuantajVerisiAyarlari v;
        v.kisiSayisi = kisi;
        QString hata;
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
        std::printf("  %-24s transfer %6d rows %8.0f rows/s%s   computation %5d days %6.2f s%s\n", y.ad, satir,
                    satir / aktarim, ok1 ? "" : " (FAILED)", r.gunSatiri, hesap, ok2 ? "" : " (FAILED)");
        std::fflush(stdout);
    }
}
} // namespace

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
    gecikme(sure);
    toplu(kisi);
    failover(kill);
    return 0;
}
