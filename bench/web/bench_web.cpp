// warden-web on a large day: 5,000 persons (PERSONS), 200,000 passes (PASSES) through 4 door groups,
// over TLS on keep-alive connections as a phone's browser keeps them.
//  1. time to first byte of the whole muster page ("/iceridekiler", the site's list): RUNS/4 requests
//     (at least 3) that find no reading young enough to serve, RUNS that are served the shared one;
//  2. PHONES logged-in phones refreshing the list every 2 s as the page's script does, for SECONDS:
//     latency percentiles, the server's CPU share over the phase, and its memory.
// bench/web/run starts a private server and runs it.
#include "MusterGunu.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// One phone: a TLS connection kept open, a request at a time; the answer is complete when its
// Content-Length of body has arrived.
class Telefon : public QObject {
public:
    Telefon(int port, QByteArray cerez) : m_port(port), m_cerez(std::move(cerez)) {
        m_s.setPeerVerifyMode(QSslSocket::VerifyNone);
        QObject::connect(&m_s, &QSslSocket::readyRead, this, [this] { oku(); });
        QObject::connect(&m_s, &QSslSocket::disconnected, this, [this] { m_bagli = false; });
    }
    bool bagla() {
        m_s.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(m_port));
        m_bagli = m_s.waitForEncrypted(10000);
        return m_bagli;
    }
    // Sends a request; `bitti` gets (ms to first byte, ms to last byte, status, body bytes).
    void iste(const QByteArray& yol, std::function<void(double, double, int, qint64)> bitti) {
        if (!m_bagli && !bagla()) {
            bitti(-1, -1, 0, 0);
            return;
        }
        m_bitti = std::move(bitti);
        m_tampon.clear();
        m_ilk = -1;
        m_saat.start();
        m_s.write("GET " + yol + " HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + m_cerez + "\r\n\r\n");
    }
    bool bekliyor() const { return bool(m_bitti); }

private:
    void oku() {
        if (m_ilk < 0) m_ilk = double(m_saat.nsecsElapsed()) / 1e6;
        m_tampon += m_s.readAll();
        const qsizetype bas = m_tampon.indexOf("\r\n\r\n");
        if (bas < 0 || !m_bitti) return;
        static const QRegularExpression u(QStringLiteral("\r\ncontent-length: *(\\d+)"), QRegularExpression::CaseInsensitiveOption);
        const auto m = u.match(QString::fromLatin1(m_tampon.left(bas)));
        const qint64 uzunluk = m.hasMatch() ? m.captured(1).toLongLong() : 0;
        if (m_tampon.size() < bas + 4 + uzunluk) return;
        const int durum = m_tampon.mid(9, 3).toInt();
        auto f = std::move(m_bitti);
        m_bitti = nullptr;
        f(m_ilk, double(m_saat.nsecsElapsed()) / 1e6, durum, uzunluk);
    }
    int m_port;
    QByteArray m_cerez;
    QSslSocket m_s;
    bool m_bagli = false;
    QByteArray m_tampon;
    QElapsedTimer m_saat;
    double m_ilk = -1;
    std::function<void(double, double, int, qint64)> m_bitti;
};

QByteArray girisCerezi(int port) {
    QSslSocket s;
    s.setPeerVerifyMode(QSslSocket::VerifyNone);
    s.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(port));
    if (!s.waitForEncrypted(10000)) return {};
    const QByteArray govde = "kullanici=admin&parola=admin123";
    s.write("POST /giris HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: " + QByteArray::number(govde.size()) + "\r\n\r\n" + govde);
    QByteArray b;
    while (s.waitForReadyRead(10000)) b += s.readAll();
    b += s.readAll();
    const QRegularExpression c(QStringLiteral("Set-Cookie: (oturum=[^;]+)"), QRegularExpression::CaseInsensitiveOption);
    return c.match(QString::fromLatin1(b)).captured(1).toLatin1();
}

double yuzde(std::vector<double> v, double p) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

qint64 cpuTik(qint64 pid) {   // utime + stime of the process
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray s = f.readAll();
    const QList<QByteArray> a = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return a.value(11).toLongLong() + a.value(12).toLongLong();
}

QString bellek(qint64 pid, const char* alan) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith(alan)) return QString::fromLatin1(satir.mid(qstrlen(alan) + 1).simplified());
    return QStringLiteral("?");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int kisi = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int gecis = argc > 2 ? std::atoi(argv[2]) : 200000;
    const int tur = argc > 3 ? std::atoi(argv[3]) : 20;
    const int telefon = argc > 4 ? std::atoi(argv[4]) : 50;
    const int saniye = argc > 5 ? std::atoi(argv[5]) : 60;

    // The demo site's users, the large day's persons and passes in place of the demo's. The day is
    // yesterday with a 48-hour window, so that the whole day counts whatever the time of the run.
    TestDatabase tdb(TestDatabase::SharedTablesAndDemo);
    if (!tdb.ok()) {
        std::fprintf(stderr, "setup: %s\n", qPrintable(tdb.error()));
        return 1;
    }
    Db& db = tdb.db();
    for (const char* t : {"access_kapi_gruplari", "access_cihazlar", "departmanlar", "personel", "access_hareketler", "ziyaretler",
                          "ziyaretci_hareket"})
        if (!db.run(QStringLiteral("delete from %1").arg(QLatin1String(t)))) return 1;
    const QDate gun = QDate::currentDate().addDays(-1);
    if (!musterGunuKur(db, gun, kisi, gecis, 0)) return 1;
    if (!db.run(QStringLiteral("delete from genel_ayarlar where Alan='IceridekilerSaat'")) ||
        !db.run(QStringLiteral("insert into genel_ayarlar (Alan, DegerInt) values ('IceridekilerSaat', 48)")))
        return 1;

    QTemporaryDir dir;
    if (!tdb.writeSettingsFile(dir.path(), QStringLiteral("[Web]\r\nAdres=127.0.0.1\r\n"))) return 1;
    QProcess web;
    web.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    web.start(qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/warden-web"),
              {QStringLiteral("--dir"), dir.path(), QStringLiteral("--port"), QStringLiteral("0")});
    int port = 0;
    QString cikti;
    for (QDeadlineTimer son(60000); !son.hasExpired() && !port;) {
        web.waitForReadyRead(200);
        cikti += QString::fromUtf8(web.readAllStandardOutput());
        port = QRegularExpression(QStringLiteral("https://[^ ]+:(\\d+)/ dinleniyor")).match(cikti).captured(1).toInt();
        if (web.state() == QProcess::NotRunning) break;
    }
    if (!port) {
        std::fprintf(stderr, "warden-web did not start: %s\n", qPrintable(cikti));
        return 1;
    }
    const qint64 pid = web.processId();
    const QByteArray cerez = girisCerezi(port);
    if (cerez.isEmpty()) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }

    // 1. Time to first byte of the whole page: "cold", the shared reading too old to serve (the
    //    request reads the list itself), and "warm", a reading at most a few seconds old served while
    //    a fresh one is read beside the requests.
    const auto olc = [&](int n, int araMs, std::vector<double>* ilk, qint64* boyut) {
        Telefon t(port, cerez);
        for (int i = 0; i < n; ++i) {
            QThread::msleep(araMs);
            bool bitti = false;
            t.iste("/iceridekiler", [&](double a, double, int durum, qint64 b) {
                if (durum == 200) {
                    ilk->push_back(a);
                    *boyut = b;
                }
                bitti = true;
            });
            while (!bitti) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
    };
    std::vector<double> soguk, sicak;
    qint64 boyut = 0;
    olc(std::max(3, tur / 4), 16000, &soguk, &boyut);
    olc(tur, 1100, &sicak, &boyut);
    std::printf("muster page, %d persons, %d passes (%lld bytes): time to first byte cold (list read by the request) median "
                "%.0f ms, slowest %.0f ms of %zu; warm (shared reading served) median %.0f ms, p90 %.0f ms, slowest %.0f ms "
                "of %zu (target 300 ms)\n",
                kisi, gecis, qint64(boyut), yuzde(soguk, 0.5), yuzde(soguk, 1.0), soguk.size(), yuzde(sicak, 0.5),
                yuzde(sicak, 0.9), yuzde(sicak, 1.0), sicak.size());
    std::printf("memory after the page runs: VmRSS %s, VmHWM %s\n", qPrintable(bellek(pid, "VmRSS:")), qPrintable(bellek(pid, "VmHWM:")));

    // 2. The phones: each its own login and connection, refreshing every 2 s from a random offset.
    std::vector<std::unique_ptr<Telefon>> telefonlar;
    for (int i = 0; i < telefon; ++i) {
        telefonlar.push_back(std::make_unique<Telefon>(port, girisCerezi(port)));
        if (!telefonlar.back()->bagla()) {
            std::fprintf(stderr, "phone %d could not connect\n", i);
            return 1;
        }
    }
    std::vector<double> gecikme;
    int hatali = 0, atlanan = 0, gonderilen = 0;
    std::vector<std::unique_ptr<QTimer>> zamanlayicilar;
    for (auto& t : telefonlar) {
        auto z = std::make_unique<QTimer>();
        z->setInterval(2000);
        Telefon* tp = t.get();
        QObject::connect(z.get(), &QTimer::timeout, [&, tp] {
            if (tp->bekliyor()) {
                ++atlanan;   // the previous refresh has not come back yet (the page's script skips too)
                return;
            }
            ++gonderilen;
            tp->iste("/iceridekiler?bolge=0&ad=&parca=1", [&](double, double b, int durum, qint64) {
                if (durum == 200) gecikme.push_back(b);
                else ++hatali;
            });
        });
        QTimer::singleShot(int(QRandomGenerator::global()->bounded(2000)), z.get(), [zp = z.get()] { zp->start(); });
        zamanlayicilar.push_back(std::move(z));
    }
    const long hz = sysconf(_SC_CLK_TCK);
    const qint64 cpu0 = cpuTik(pid);
    QElapsedTimer duvar;
    duvar.start();
    QDeadlineTimer son(qint64(saniye) * 1000);
    while (!son.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const double cpu = double(cpuTik(pid) - cpu0) / double(hz);
    const double sure = double(duvar.elapsed()) / 1000.0;
    for (auto& z : zamanlayicilar) z->stop();
    std::printf("%d phones refreshing every 2 s for %.0f s: %d requests sent, %zu answered, median %.0f ms, p99 %.0f ms, slowest %.0f ms "
                "(target p99 500 ms); %d failed, %d skipped while the previous was pending; server CPU %.0f%% of one core "
                "(%d CPUs)\n",
                telefon, sure, gonderilen, gecikme.size(), yuzde(gecikme, 0.5), yuzde(gecikme, 0.99), yuzde(gecikme, 1.0), hatali, atlanan,
                100.0 * cpu / sure, int(sysconf(_SC_NPROCESSORS_ONLN)));
    std::printf("memory of warden-web: VmRSS %s, VmHWM %s\n", qPrintable(bellek(pid, "VmRSS:")), qPrintable(bellek(pid, "VmHWM:")));
    telefonlar.clear();
    web.terminate();
    web.waitForFinished(5000);
    return 0;
}
