// Card-to-unlock latency of Gatekeeper, measured at the simulator: from the moment terminal-sim
// sent an identification event to the moment the same terminal received the door unlock (both
// on the simulator's monotonic clock). The service runs in this process as in the panel; a
// sender thread presents cards at a steady rate, round-robin over the terminals. Also: decisions
// per second, SQL statements per decision, lost or reordered events, and the resident memory of
// the gatekeeper program serving 200 terminals.
//
//   bench_gatekeeper [SECONDS]      (events are sent for SECONDS per configuration, default 4)
#include "BenchSitesi.h"
#include "BenchSupport.h"
#include "GatekeeperServis.h"
#include "GecisMotoru.h"
#include "KanalOrtami.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <map>
#include <thread>

namespace {
using BenchSitesi::IlkKart;
using BenchSitesi::KisiSayisi;

struct Gonderilen {
    int cihaz;
    QString kart;
    qint64 t;   // simulator's send time, µs
};

// Sends `adet` events at `hiz` per second from its own thread and connection.
std::vector<Gonderilen> gonder(quint16 port, int n, int hiz, int adet) {
    std::vector<Gonderilen> g;
    g.reserve(adet);
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!s.waitForConnected(5000)) return g;
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QElapsedTimer saat;
    saat.start();
    for (int i = 0; i < adet; ++i) {
        const qint64 hedefNs = qint64(i) * 1'000'000'000 / hiz;
        while (saat.nsecsElapsed() < hedefNs) QThread::usleep(100);
        const int cihaz = 1 + i % n;
        const QString kart = QString::number(IlkKart + i % KisiSayisi);
        s.write(QStringLiteral("event %1 %2 2 0\n").arg(cihaz).arg(kart).toUtf8());
        while (!s.canReadLine() && s.waitForReadyRead(5000)) {}
        const QString cevap = QString::fromUtf8(s.readLine()).trimmed();
        if (cevap.startsWith(QLatin1String("OK "))) g.push_back({cihaz, kart, cevap.mid(3).toLongLong()});
    }
    return g;
}

void olc(KanalOrtami& o, int n, int hiz, int saniye) {
    GatekeeperServis s(PanelKomutSatiri::coz({}));
    s.baslat();
    s.ilkGosterim();
    if (!waitUntil([&] { return o.sayi(QStringLiteral("select count(*) from access_cihazlar where Durum=1")) == n; }, 60000)) {
        std::printf("%3d terminals: not all connected\n", n);
        return;
    }
    for (int no = 1; no <= n; ++no) o.sim().command(QStringLiteral("clear %1").arg(no));
    int kararlar = 0;
    QElapsedTimer sure;
    qint64 sonKarar = 0;
    std::map<int, QStringList> kararSirasi;   // cards in the order they were decided, per terminal
    QObject::connect(&s, &GatekeeperServis::kararVerildi, &s, [&](const GecisSonucu& k) {
        if (!k.karar) return;
        ++kararlar;
        kararSirasi[k.cihazNo] << k.kartNo;
        sonKarar = sure.nsecsElapsed();
    });
    const qint64 sqlOnce = s.motor().sqlSayaci();
    const int adet = hiz * saniye;
    std::vector<Gonderilen> gonderilen;
    sure.start();
    std::atomic<bool> gonderildi{false};
    std::thread gonderici([&] {
        gonderilen = gonder(o.sim().controlPort(), n, hiz, adet);
        gonderildi = true;
    });
    // Meanwhile the decisions run here, on the service's thread.
    waitUntil([&] { return gonderildi.load() && kararlar >= int(gonderilen.size()); }, saniye * 1000 + 60000);
    gonderici.join();
    s.motor().waitForFeedback(30000);
    const double sqlBasina = kararlar ? double(s.motor().sqlSayaci() - sqlOnce) / kararlar : 0;

    // Match the k-th event of a terminal with its k-th unlock and its k-th card line.
    std::map<int, std::vector<const Gonderilen*>> terminalde;
    for (const auto& g : gonderilen) terminalde[g.cihaz].push_back(&g);
    std::vector<double> gecikme;
    int kayip = 0, sirasiz = 0;
    for (auto& [cihaz, olaylar] : terminalde) {
        std::vector<qint64> acilis;
        const QStringList& kartlar = kararSirasi[cihaz];
        for (const auto& e : o.sim().journal(cihaz))
            if (e.op == QLatin1String("unlock")) acilis.push_back(e.micros);
        kayip += int(olaylar.size()) - int(acilis.size());
        for (size_t k = 0; k < olaylar.size() && k < acilis.size(); ++k) {
            gecikme.push_back(double(acilis[k] - olaylar[k]->t) / 1000.0);
            if (k < size_t(kartlar.size()) && kartlar[int(k)] != olaylar[k]->kart) ++sirasiz;
        }
    }
    const double saniyeler = double(sonKarar) / 1e9;
    std::printf("%3d terminals %3d ev/s: sent %5zu decided %5d  median %6.2f ms  p99 %7.2f ms  max %7.2f ms  "
                "%6.1f decisions/s  %.1f SQL/decision  lost %d  out of order %d\n",
                n, hiz, gonderilen.size(), kararlar, percentile(gecikme, 50), percentile(gecikme, 99),
                percentile(gecikme, 100), saniyeler > 0 ? kararlar / saniyeler : 0.0, sqlBasina, kayip, sirasiz);
    std::fflush(stdout);
    bool kapandi = false;
    QObject::connect(&s, &GatekeeperServis::kapandi, &s, [&] { kapandi = true; });
    s.kapat();
    waitUntil([&] { return kapandi; }, 30000);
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
    std::printf("Card-to-unlock latency at terminal-sim (event sent -> unlock received), %d s per row\n", saniye);
    for (int n : {10, 20, 50, 200}) {
        QList<int> cihazlar;
        for (int no = 1; no <= n; ++no) cihazlar << no;
        KanalOrtami o(cihazlar);
        if (!o.hazir()) {
            std::fprintf(stderr, "%s\n", qPrintable(o.hata()));
            return 1;
        }
        BenchSitesi::kur(o, n);
        for (int hiz : {50, 200, 500}) olc(o, n, hiz, saniye);
        if (n == 200) bellek(o, n);
    }
    return 0;
}
