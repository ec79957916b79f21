// Card-to-unlock latency of Gatekeeper, measured at the simulator: from the moment terminal-sim
// sent an identification event to the moment the same terminal received the door unlock (both
// on the simulator's monotonic clock). The service runs in this process as in the panel; a
// sender thread presents cards at a steady rate, round-robin over the terminals. Also: decisions
// per second, SQL statements per decision, lost or reordered events, and the resident memory of
// the gatekeeper program serving 200 terminals. Each row runs with offline decisions off and on
// (CevrimdisiKarar: the snapshot kept fresh while connected costs the decisions nothing visible),
// and once more with the door opened before the decision's rows are written (KapiOnceAcilir).
//
//   bench_gatekeeper [SECONDS [KIND [TERMINALS [RATE...]]]]
//     SECONDS: events are sent for SECONDS per configuration (default 4); KIND: the simulated door
//     terminals, online (our own protocol, default) or zk (the terminals' own, over TCP);
//     TERMINALS and RATEs: only that many terminals at these events/s (default 10, 20, 50 and 200
//     terminals at 50, 200 and 500).
#include "GecikmeOlcumu.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace {
void olc(KanalOrtami& o, int n, int hiz, int saniye, bool cevrimdisi, bool kapiOnce) {
    o.ayarYaz(QStringLiteral("CevrimdisiKarar"), cevrimdisi ? 1 : 0);
    o.ayarYaz(QStringLiteral("KapiOnceAcilir"), kapiOnce ? 1 : 0);
    const GecikmeOlcumu::Sonuc r = GecikmeOlcumu::olc(o, n, hiz, saniye);
    if (!r.baglandi) {
        std::printf("%3d terminals: not all connected\n", n);
        return;
    }
    std::printf("%3d terminals %3d ev/s offline %d door first %d: sent %5zu decided %5d  median %6.2f ms  p99 %7.2f ms  max %7.2f ms  "
                "%6.1f decisions/s  %.1f SQL/decision  lost %d  out of order %d\n",
                n, hiz, int(cevrimdisi), int(kapiOnce), r.gonderilen, r.kararlar, percentile(r.gecikme, 50), percentile(r.gecikme, 99),
                percentile(r.gecikme, 100), r.kararSaniyede, r.sqlBasina, r.kayip, r.sirasiz);
    // With the door first the writes come after the unlock: not part of card-to-unlock.
    const double yolda = kapiOnce ? 0.0 : percentile(r.yazma, 50);
    std::printf("      service side, median: waiting %.3f ms, reads %.3f ms, writes %.3f ms%s; rest (line, threads, "
                "feedback) %.3f ms\n",
                percentile(r.kuyruk, 50), percentile(r.okuma, 50), percentile(r.yazma, 50),
                kapiOnce ? " (after the unlock)" : "",
                percentile(r.gecikme, 50) - percentile(r.kuyruk, 50) - percentile(r.okuma, 50) - yolda);
    std::fflush(stdout);
}

// VmRSS of the gatekeeper program serving every terminal of the site, once all are connected.
void bellek(KanalOrtami& o, int n) {
    o.calistir(QStringLiteral("update access_cihazlar set Durum=0"));
    QProcess p;
    p.start(qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/gatekeeper"),
            {QStringLiteral("--dir"), o.klasor(), QStringLiteral("--headless"), QStringLiteral("Bench")});
    if (!p.waitForStarted()) return;
    const bool hepsi =
        waitUntil([&] { return o.sayi(QStringLiteral("select count(*) from access_cihazlar where Durum=1")) == n; }, 60000);
    QFile f(QStringLiteral("/proc/%1/status").arg(p.processId()));
    QString rss;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& satir : f.readAll().split('\n'))
            if (satir.startsWith("VmRSS:")) rss = QString::fromLatin1(satir.mid(6)).simplified();
    std::printf("gatekeeper --headless with %d terminals%s: RSS %s\n", n, hepsi ? "" : " (not all connected)",
                qPrintable(rss));
    p.terminate();
    p.waitForFinished(30000);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    useDefaultBinDir();
    const int saniye = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const QString tur = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("online");
    QList<int> sayilar{10, 20, 50, 200}, hizlar{50, 200, 500};
    if (argc > 3) sayilar = {std::max(1, std::atoi(argv[3]))};
    if (argc > 4) {
        hizlar.clear();
        for (int i = 4; i < argc; ++i) hizlar << std::max(1, std::atoi(argv[i]));
    }
    std::printf("Card-to-unlock latency at terminal-sim (event sent -> unlock received), %d s per row, %s terminals\n",
                saniye, qPrintable(tur));
    for (int n : sayilar) {
        QList<int> cihazlar;
        for (int no = 1; no <= n; ++no) cihazlar << no;
        KanalOrtami o(cihazlar, tur);
        if (!o.hazir()) {
            std::fprintf(stderr, "%s\n", qPrintable(o.hata()));
            return 1;
        }
        BenchSitesi::kur(o, n);
        for (int hiz : hizlar) {
            olc(o, n, hiz, saniye, false, false);
            olc(o, n, hiz, saniye, true, false);
            olc(o, n, hiz, saniye, false, true);
        }
        if (n == 200) bellek(o, n);
    }
    return 0;
}
