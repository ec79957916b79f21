#pragma once
// Card-to-unlock latency measured at the simulator (event sent -> unlock received, both on the
// simulator's clock) with the service in this process: shared by the Gatekeeper and the cluster
// benchmarks.
#include "BenchSitesi.h"
#include "BenchSupport.h"
#include "GatekeeperServis.h"
#include "GecisMotoru.h"
#include "KanalOrtami.h"
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <map>
#include <thread>

namespace GecikmeOlcumu {

struct Gonderilen {
    int cihaz;
    QString kart;
    qint64 t;   // simulator's send time, µs
};

// Sends `adet` events at `hiz` per second from its own thread and connection.
inline std::vector<Gonderilen> gonder(quint16 port, int n, int hiz, int adet) {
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
        const QString kart = QString::number(BenchSitesi::IlkKart + i % BenchSitesi::KisiSayisi);
        s.write(QStringLiteral("event %1 %2 2 0\n").arg(cihaz).arg(kart).toUtf8());
        while (!s.canReadLine() && s.waitForReadyRead(5000)) {}
        const QString cevap = QString::fromUtf8(s.readLine()).trimmed();
        if (cevap.startsWith(QLatin1String("OK "))) g.push_back({cihaz, kart, cevap.mid(3).toLongLong()});
    }
    return g;
}

struct Sonuc {
    bool baglandi = false;          // every terminal connected
    size_t gonderilen = 0;
    int kararlar = 0;
    std::vector<double> gecikme;    // ms, card to unlock
    double kararSaniyede = 0;
    double sqlBasina = 0;
    int kayip = 0, sirasiz = 0;
    // The service's side of each decision, ms: waiting on the main thread, reads, writes.
    std::vector<double> kuyruk, okuma, yazma;
};

// n terminals of the site `o`, `hiz` events per second for `saniye` seconds.
inline Sonuc olc(KanalOrtami& o, int n, int hiz, int saniye) {
    Sonuc r;
    GatekeeperServis s(PanelKomutSatiri::coz({}));
    s.baslat();
    s.ilkGosterim();
    if (!waitUntil([&] { return o.sayi(QStringLiteral("select count(*) from access_cihazlar where Durum=1")) == n; }, 60000))
        return r;
    r.baglandi = true;
    for (int no = 1; no <= n; ++no) o.sim().command(QStringLiteral("clear %1").arg(no));
    QElapsedTimer sure;
    qint64 sonKarar = 0;
    std::map<int, QStringList> kararSirasi;   // cards in the order they were decided, per terminal
    QObject::connect(&s, &GatekeeperServis::kararVerildi, &s, [&](const GecisSonucu& k) {
        if (!k.karar) return;
        ++r.kararlar;
        kararSirasi[k.cihazNo] << k.kartNo;
        r.kuyruk.push_back(double(k.kuyrukNs) / 1e6);
        r.okuma.push_back(double(k.okumaNs) / 1e6);
        r.yazma.push_back(double(k.yazmaNs) / 1e6);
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
    waitUntil([&] { return gonderildi.load() && r.kararlar >= int(gonderilen.size()); }, saniye * 1000 + 60000);
    gonderici.join();
    s.motor().waitForFeedback(30000);
    r.sqlBasina = r.kararlar ? double(s.motor().sqlSayaci() - sqlOnce) / r.kararlar : 0;
    r.gonderilen = gonderilen.size();

    // Match the k-th event of a terminal with its k-th unlock and its k-th card line.
    std::map<int, std::vector<const Gonderilen*>> terminalde;
    for (const auto& g : gonderilen) terminalde[g.cihaz].push_back(&g);
    for (auto& [cihaz, olaylar] : terminalde) {
        std::vector<qint64> acilis;
        const QStringList& kartlar = kararSirasi[cihaz];
        for (const auto& e : o.sim().journal(cihaz))
            if (e.op == QLatin1String("unlock")) acilis.push_back(e.micros);
        r.kayip += int(olaylar.size()) - int(acilis.size());
        for (size_t k = 0; k < olaylar.size() && k < acilis.size(); ++k) {
            r.gecikme.push_back(double(acilis[k] - olaylar[k]->t) / 1000.0);
            if (k < size_t(kartlar.size()) && kartlar[int(k)] != olaylar[k]->kart) ++r.sirasiz;
        }
    }
    const double saniyeler = double(sonKarar) / 1e9;
    r.kararSaniyede = saniyeler > 0 ? r.kararlar / saniyeler : 0.0;
    bool kapandi = false;
    QObject::connect(&s, &GatekeeperServis::kapandi, &s, [&] { kapandi = true; });
    s.kapat();
    waitUntil([&] { return kapandi; }, 30000);
    return r;
}

} // namespace GecikmeOlcumu
