// Gatekeeper under faults, measured from outside: the release gatekeeper program runs headless
// against a private MariaDB server (started by bench/faults/run) and six terminals of
// terminal-sim, while a sender thread presents cards at a steady rate. Figures:
//  - outage: the server is stopped for OUTAGE seconds under load; seconds from its return to the
//    first pass written again, Log.ini size, CPU use during the outage, resident memory;
//  - kill -9 of the server, CYCLES times: seconds from its return to the first pass written again;
//  - SIGTERM: time to exit in the healthy, outage, backlog and start-up states, and whether the
//    single-instance socket was left behind.
//
//   bench_faults [OUTAGE_SECONDS [CYCLES [RATE]]]   needs FAULTS_DB_DIR, FAULTS_DB_SCRIPT and the
//                                                   WARDEN_TEST_DB_* variables (bench/faults/run)
#include "BenchSitesi.h"
#include "BenchSupport.h"
#include "KanalOrtami.h"
#include "WaitUntil.h"
#include "TekOrnek.h"
#include "core/Db.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {
constexpr int TerminalSayisi = 6;
using BenchSitesi::IlkKart;
using BenchSitesi::KisiSayisi;
const QString Panel = QStringLiteral("Faults");

double saniye(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// The database server of the run, through scripts/db.
struct Sunucu {
    QString klasor = qEnvironmentVariable("FAULTS_DB_DIR");
    QString betik = qEnvironmentVariable("FAULTS_DB_SCRIPT");
    QString port = qEnvironmentVariable("WARDEN_TEST_DB_PORT");
    bool komut(const QStringList& a) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(betik, a);
        return p.waitForFinished(120000) && p.exitCode() == 0;
    }
    bool durdur() { return komut({QStringLiteral("stop"), klasor}); }
    bool baslat() { return komut({QStringLiteral("start"), klasor, port}); }
    bool oldur() {
        QFile f(klasor + QStringLiteral("/mysqld.pid"));
        if (!f.open(QIODevice::ReadOnly)) return false;
        const pid_t pid = pid_t(f.readAll().trimmed().toLongLong());
        f.close();
        if (pid <= 0 || ::kill(pid, SIGKILL) != 0) return false;
        for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i) QThread::msleep(25);
        QFile::remove(f.fileName());   // what a crashed server leaves behind
        return true;
    }
};

// A number read over a connection of its own (the server comes and goes); -1 when it cannot.
int sayi(const DbParams& p, const QString& sql) {
    Db db;
    if (!db.open(p)) return -1;
    const QVariant v = db.scalar(sql);
    return v.isValid() ? v.toInt() : -1;
}
int gecisSayisi(const DbParams& p) { return sayi(p, QStringLiteral("select count(*) from access_hareketler")); }

// Presents cards round-robin over the terminals at `hiz` per second until told to stop; with
// `adet` > 0, sends that many as fast as it can and stops.
class Gonderici {
public:
    Gonderici(quint16 port, int hiz, int adet = 0) : m_port(port), m_hiz(hiz), m_adet(adet) {
        m_t = std::thread([this] { calis(); });
    }
    ~Gonderici() { bitir(); }
    void bitir() {
        m_dur = true;
        if (m_t.joinable()) m_t.join();
    }
    bool bitti() const { return m_bitti.load(); }
    int gonderilen() const { return m_gonderilen.load(); }

private:
    void calis() {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        if (!s.waitForConnected(5000)) return;
        QElapsedTimer saat;
        saat.start();
        for (qint64 i = 0; !m_dur && (m_adet == 0 || i < m_adet); ++i) {
            if (m_adet == 0) {
                const qint64 hedefNs = i * 1'000'000'000 / m_hiz;
                while (!m_dur && saat.nsecsElapsed() < hedefNs) QThread::usleep(500);
            }
            const int cihaz = 1 + int(i % TerminalSayisi);
            s.write(QStringLiteral("event %1 %2 2 0\n").arg(cihaz).arg(IlkKart + i % KisiSayisi).toUtf8());
            while (!s.canReadLine() && s.waitForReadyRead(5000)) {}
            if (s.readLine().startsWith("OK ")) ++m_gonderilen;
        }
        m_bitti = true;
    }
    quint16 m_port;
    int m_hiz, m_adet;
    std::atomic<bool> m_dur{false}, m_bitti{false};
    std::atomic<int> m_gonderilen{0};
    std::thread m_t;
};

// The gatekeeper program, headless.
class Program {
public:
    Program(const QString& klasor) : m_klasor(klasor) {
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.setStandardOutputFile(QProcess::nullDevice());
        m_p.start(qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/gatekeeper"),
                  {QStringLiteral("--dir"), klasor, QStringLiteral("--headless"), Panel});
        m_p.waitForStarted();
    }
    ~Program() {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished();
        }
    }
    qint64 pid() const { return m_p.processId(); }
    // Seconds from SIGTERM to the end of the process (-1: not within 30 s); ok: exit code 0.
    double sonlandir(bool& ok) {
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(pid()), SIGTERM);
        const bool bitti = m_p.waitForFinished(30000);
        ok = bitti && m_p.exitStatus() == QProcess::NormalExit && m_p.exitCode() == 0;
        return bitti ? saniye(t) : -1;
    }
    bool soketKaldi() const {
        return QFileInfo::exists(QDir::tempPath() + QLatin1Char('/') +
                                 TekOrnek::soketAdi(QStringLiteral("Norvasta Gatekeeper [%1]").arg(Panel), m_klasor));
    }
    long rssKb() const {
        QFile f(QStringLiteral("/proc/%1/status").arg(pid()));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& satir : f.readAll().split('\n'))
                if (satir.startsWith("VmRSS:")) return satir.mid(6).trimmed().split(' ').value(0).toLong();
        return -1;
    }
    double cpuSaniye() const {   // user + system time so far
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray s = f.readAll();
        const QList<QByteArray> a = s.mid(s.lastIndexOf(')') + 2).split(' ');
        return double(a.value(11).toLongLong() + a.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }

private:
    QString m_klasor;
    QProcess m_p;
};

struct Site {
    KanalOrtami& o;
    DbParams p;
    int bagli() { return sayi(p, QStringLiteral("select count(*) from access_cihazlar where Durum=1")); }
    bool hepsiBagli(int ms = 60000) { return waitUntil([&] { return bagli() == TerminalSayisi; }, ms); }
    void durumlariSifirla() {
        Db db;
        if (db.open(p)) db.run(QStringLiteral("update access_cihazlar set Durum=0"));
    }
    // Seconds from now until a pass is written again (the server has just come back).
    double yazilanaKadar(int ms = 120000) {
        QElapsedTimer t;
        t.start();
        const int once = gecisSayisi(p);
        waitUntil([&] { return gecisSayisi(p) > once; }, ms);
        return saniye(t);
    }
    qint64 logBoyutu() const { return QFileInfo(o.klasor() + QStringLiteral("/Log.ini")).size(); }
    qint64 eskiLogBoyutu() const { return QFileInfo(o.klasor() + QStringLiteral("/Log.ini.1")).size(); }
};

void sigtermSatiri(const char* durum, double s, bool ok, bool soket) {
    std::printf("  %-28s %6.2f s  %s%s\n", durum, s, ok ? "exit 0" : "NOT a clean exit",
                soket ? ", instance socket LEFT BEHIND" : "");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    useDefaultBinDir();
    const int kesinti = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int dongu = argc > 2 ? std::max(0, std::atoi(argv[2])) : 10;
    const int hiz = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    Sunucu sunucu;
    if (sunucu.klasor.isEmpty() || sunucu.betik.isEmpty()) {
        std::fprintf(stderr, "bench_faults: run it through bench/faults/run\n");
        return 2;
    }
    QList<int> cihazlar;
    for (int no = 1; no <= TerminalSayisi; ++no) cihazlar << no;
    KanalOrtami o(cihazlar);
    if (!o.hazir()) {
        std::fprintf(stderr, "%s\n", qPrintable(o.hata()));
        return 1;
    }
    BenchSitesi::kur(o, TerminalSayisi);
    Site site{o, o.veritabani().params()};
    const quint16 kontrol = o.sim().controlPort();
    std::printf("Gatekeeper under faults: %d terminals, %d events/s, outage %d s, %d kill -9 cycles\n",
                TerminalSayisi, hiz, kesinti, dongu);

    int hedefte = 0;
    {
        Program g(o.klasor());
        if (!site.hepsiBagli()) std::printf("not all terminals connected\n");
        const long rssBas = g.rssKb();
        Gonderici gonderici(kontrol, hiz);
        QThread::sleep(5);

        // Outage under load.
        const qint64 logOnce = site.logBoyutu();
        const double cpuOnce = g.cpuSaniye();
        QElapsedTimer t;
        t.start();
        sunucu.durdur();
        waitUntil([&] { return saniye(t) >= kesinti; }, kesinti * 1000 + 1000);
        const double cpuKesinti = (g.cpuSaniye() - cpuOnce) / saniye(t);
        const qint64 logKesinti = site.logBoyutu();
        if (!sunucu.baslat()) std::printf("the server did not start again\n");
        const double geriDonus = site.yazilanaKadar();
        std::printf("outage of %d s under load: passes written again %.1f s after the server's return "
                    "(target <= 15 s)\n", kesinti, geriDonus);
        std::printf("  CPU during the outage %.0f %% of a core; Log.ini %lld -> %lld bytes; RSS %ld -> %ld kB\n",
                    cpuKesinti * 100, logOnce, logKesinti, rssBas, g.rssKb());
        std::fflush(stdout);

        // kill -9 of the server.
        std::vector<double> sureler;
        for (int i = 0; i < dongu; ++i) {
            QThread::sleep(3);
            sunucu.oldur();
            QThread::sleep(3);
            if (!sunucu.baslat()) std::printf("the server did not start again\n");
            sureler.push_back(site.yazilanaKadar());
            if (sureler.back() <= 15) ++hedefte;
            std::printf("  kill -9 cycle %2d: passes written again %.1f s after the server's return\n", i + 1,
                        sureler.back());
            std::fflush(stdout);
        }
        if (dongu > 0)
            std::printf("kill -9: %d of %d cycles within 15 s; median %.1f s, max %.1f s\n", hedefte, dongu,
                        percentile(sureler, 50), percentile(sureler, 100));
        std::printf("after all: Log.ini %lld bytes, Log.ini.1 %lld bytes (cap %d); RSS %ld kB; sent %d events\n",
                    site.logBoyutu(), site.eskiLogBoyutu(), 1024 * 1024, g.rssKb(), gonderici.gonderilen());
        gonderici.bitir();

        std::printf("SIGTERM to exit:\n");
        bool ok = false;
        const double s = g.sonlandir(ok);
        sigtermSatiri("healthy", s, ok, g.soketKaldi());
    }
    {
        site.durumlariSifirla();
        Program g(o.klasor());
        site.hepsiBagli();
        Gonderici gonderici(kontrol, hiz);
        sunucu.durdur();
        QThread::sleep(3);
        bool ok = false;
        const double s = g.sonlandir(ok);
        sigtermSatiri("outage (server stopped)", s, ok, g.soketKaldi());
        gonderici.bitir();
        sunucu.baslat();
    }
    {
        site.durumlariSifirla();
        Program g(o.klasor());
        site.hepsiBagli();
        Gonderici patlama(kontrol, 0, 2000);
        waitUntil([&] { return patlama.bitti(); }, 60000);
        bool ok = false;
        const double s = g.sonlandir(ok);
        sigtermSatiri("backlog (2000 events at once)", s, ok, g.soketKaldi());
    }
    for (bool sunucuYok : {false, true}) {
        if (sunucuYok) sunucu.durdur();
        Program g(o.klasor());
        QThread::msleep(150);
        bool ok = false;
        const double s = g.sonlandir(ok);
        sigtermSatiri(sunucuYok ? "start-up, server down" : "start-up", s, ok, g.soketKaldi());
        if (sunucuYok) sunucu.baslat();
    }
    return dongu > 0 && hedefte < dongu ? 1 : 0;
}
