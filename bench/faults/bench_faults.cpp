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
#include <memory>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {
// Devices 1..6. The sender cycles over them, and acilislar and gunlukleriTemizle walk the same
// numbers.
constexpr int TerminalSayisi = 6;
using BenchSitesi::IlkKart;
using BenchSitesi::KisiSayisi;
const QString Panel = QStringLiteral("Faults");
// Unknown cards are YetkisizKart + i in the sender. cevrimdisiSatirlar counts KartNo at or above
// this value as unknown.
constexpr qint64 YetkisizKart = 900000;   // and up: cards no one holds

double saniye(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// The database server of the run, through scripts/db.
struct Sunucu {
    // Reads its settings from the environment when constructed. main checks that klasor and betik
    // are not empty before using them.
    QString klasor = qEnvironmentVariable("FAULTS_DB_DIR");
    QString betik = qEnvironmentVariable("FAULTS_DB_SCRIPT");
    QString port = qEnvironmentVariable("WARDEN_TEST_DB_PORT");
    // Runs the script with the given arguments, its output merged and left unread. Success needs
    // it to finish within 120 s with exit code 0.
    bool komut(const QStringList& a) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(betik, a);
        return p.waitForFinished(120000) && p.exitCode() == 0;
    }
    bool durdur() { return komut({QStringLiteral("stop"), klasor}); }
    bool baslat() { return komut({QStringLiteral("start"), klasor, port}); }
    // Takes the pid from mysqld.pid in the data folder and sends SIGKILL. It then polls kill(pid,
    // 0) every 25 ms, up to 200 times (5 s), until the process is gone, and removes the pid file.
    // It returns false when the file is unreadable, the pid is not positive or the signal fails.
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
// Total rows of access_hareketler, or -1 while the server does not answer.
int gecisSayisi(const DbParams& p) { return sayi(p, QStringLiteral("select count(*) from access_hareketler")); }

// Presents cards round-robin over the terminals at `hiz` per second until told to stop; with
// `adet` > 0, sends that many as fast as it can and stops.
class Gonderici {
public:
    // yetkisizHer > 0: every n-th card is one no one holds (counted apart).
    Gonderici(quint16 port, int hiz, int adet = 0, int yetkisizHer = 0)
        : m_port(port), m_hiz(hiz), m_adet(adet), m_yetkisizHer(yetkisizHer) {
        // The thread starts in the constructor body, after every member, the atomics included, is
        // initialized.
        m_t = std::thread([this] { calis(); });
    }
    ~Gonderici() { bitir(); }
    // Sets the stop flag and joins. A second call, as the destructor makes after an explicit one,
    // only sets the flag, since the thread is no longer joinable.
    void bitir() {
        m_dur = true;
        if (m_t.joinable()) m_t.join();
    }
    bool bitti() const { return m_bitti.load(); }
    int gonderilen() const { return m_gonderilen.load(); }
    int yetkisiz() const { return m_yetkisiz.load(); }

private:
    // If the connection fails within 5 s the thread returns without setting m_bitti, so bitti()
    // stays false. Device 1 + i % 6. A card is unknown when i % n == n - 1: with n=10 that is i=9,
    // 19, 29, and known cards cycle through IlkKart..IlkKart+KisiSayisi-1. Each reply is waited
    // for up to 5 s before the next event.
    void calis() {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        if (!s.waitForConnected(5000)) return;
        QElapsedTimer saat;
        saat.start();
        for (qint64 i = 0; !m_dur && (m_adet == 0 || i < m_adet); ++i) {
            if (m_adet == 0) {
                // Event i is due at i*1e9/hiz ns, every 50 ms at 20/s. hiz is 0 only in burst
                // mode, where m_adet > 0 skips this division.
                const qint64 hedefNs = i * 1'000'000'000 / m_hiz;
                while (!m_dur && saat.nsecsElapsed() < hedefNs) QThread::usleep(500);
            }
            const int cihaz = 1 + int(i % TerminalSayisi);
            const bool yetkisiz = m_yetkisizHer > 0 && i % m_yetkisizHer == m_yetkisizHer - 1;
            const qint64 kart = yetkisiz ? YetkisizKart + i : IlkKart + i % KisiSayisi;
            s.write(QStringLiteral("event %1 %2 2 0\n").arg(cihaz).arg(kart).toUtf8());
            while (!s.canReadLine() && s.waitForReadyRead(5000)) {}
            if (s.readLine().startsWith("OK ")) ++(yetkisiz ? m_yetkisiz : m_gonderilen);
        }
        m_bitti = true;
    }
    quint16 m_port;
    int m_hiz, m_adet, m_yetkisizHer;
    std::atomic<bool> m_dur{false}, m_bitti{false};
    std::atomic<int> m_gonderilen{0}, m_yetkisiz{0};
    std::thread m_t;
};

// The gatekeeper program, headless.
class Program {
public:
    // Launches gatekeeper from SUITE_BIN_DIR, headless, on the given folder with the panel name,
    // stderr forwarded and stdout discarded. The destructor kills a process still running, so each
    // scope in main ends with no Gatekeeper left.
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
    void oldur() {
        ::kill(pid_t(pid()), SIGKILL);
        m_p.waitForFinished(10000);
    }
    // Seconds from SIGTERM to the end of the process (-1: not within 30 s); ok: exit code 0.
    double sonlandir(bool& ok) {
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(pid()), SIGTERM);
        const bool bitti = m_p.waitForFinished(30000);
        // ok needs an exit within 30 s, a normal exit status and code 0. On a timeout it returns
        // -1 and leaves the process for the destructor's kill.
        ok = bitti && m_p.exitStatus() == QProcess::NormalExit && m_p.exitCode() == 0;
        return bitti ? saniye(t) : -1;
    }
    // The socket's name comes from TekOrnek::soketAdi on the panel title and this folder, looked
    // up in the temp directory. A file still there after exit counts as left behind.
    bool soketKaldi() const {
        return QFileInfo::exists(QDir::tempPath() + QLatin1Char('/') +
                                 TekOrnek::soketAdi(QStringLiteral("Norvasta Gatekeeper [%1]").arg(Panel), m_klasor));
    }
    // VmRSS in kB from /proc/<pid>/status; -1 when the file or the line cannot be read, for
    // example after the process has ended.
    long rssKb() const {
        QFile f(QStringLiteral("/proc/%1/status").arg(pid()));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& satir : f.readAll().split('\n'))
                if (satir.startsWith("VmRSS:")) return satir.mid(6).trimmed().split(' ').value(0).toLong();
        return -1;
    }
    // Splitting after the last ')' skips the command name, which may contain spaces. Index 11 and
    // 12 of the remaining list are utime and stime in clock ticks, divided by ticks per second.
    // value() yields 0 for missing fields.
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

// The shared site plus its database parameters. Every query goes through sayi on a connection of
// its own, so the methods keep working across server stops.
struct Site {
    KanalOrtami& o;
    DbParams p;
    int bagli() { return sayi(p, QStringLiteral("select count(*) from access_cihazlar where Durum=1")); }
    // Waits, by default up to 60 s, until all six device rows have Durum=1.
    bool hepsiBagli(int ms = 60000) { return waitUntil([&] { return bagli() == TerminalSayisi; }, ms); }
    // Resets every Durum, so a following hepsiBagli sees only values set after the reset and not
    // those left by the previous Program.
    void durumlariSifirla() {
        Db db;
        if (db.open(p)) db.run(QStringLiteral("update access_cihazlar set Durum=0"));
    }
    // Seconds from now until a pass is written again (the server has just come back).
    double yazilanaKadar(int ms = 120000) {
        QElapsedTimer t;
        t.start();
        // The count read at the call is the baseline. The elapsed time is returned even when the
        // wait runs out after ms.
        const int once = gecisSayisi(p);
        waitUntil([&] { return gecisSayisi(p) > once; }, ms);
        return saniye(t);
    }
    // QFileInfo gives size 0 for a missing file, so an absent log prints as 0 bytes.
    qint64 logBoyutu() const { return QFileInfo(o.klasor() + QStringLiteral("/Log.ini")).size(); }
    qint64 eskiLogBoyutu() const { return QFileInfo(o.klasor() + QStringLiteral("/Log.ini.1")).size(); }
};

// --- offline decisions ------------------------------------------------------------------------
// Unlocks the terminals received since their journals were last cleared.
int acilislar(KanalOrtami& o) {
    // Counts the unlocks since the last gunlukleriTemizle, which clears each terminal's journal
    // through the simulator's clear command.
    int n = 0;
    for (int no = 1; no <= TerminalSayisi; ++no)
        for (const auto& e : o.sim().journal(no)) n += e.op == QLatin1String("unlock") ? 1 : 0;
    return n;
}
void gunlukleriTemizle(KanalOrtami& o) {
    for (int no = 1; no <= TerminalSayisi; ++no) o.sim().command(QStringLiteral("clear %1").arg(no));
}
// Rows written from the journals so far: granted passes, log lines, rows with the same key twice,
// unknown cards that were granted.
struct CevrimdisiSatirlar {
    int gecis = -1, log = -1, cift = -1, yetkisizAcilan = -1;
};
// Each query opens its own connection; a field left at -1 means its query failed. cift is rows
// minus distinct CevrimdisiNo over both tables: 5 rows carrying 4 distinct numbers give 1, and 0
// means every offline number was written once.
CevrimdisiSatirlar cevrimdisiSatirlar(const DbParams& p) {
    CevrimdisiSatirlar c;
    c.gecis = sayi(p, QStringLiteral("select count(*) from access_hareketler where CevrimdisiNo is not null"));
    c.log = sayi(p, QStringLiteral("select count(*) from access_hareket_logs where CevrimdisiNo is not null"));
    c.cift = sayi(p, QStringLiteral("select (select count(*) - count(distinct CevrimdisiNo) from access_hareketler "
                                    "where CevrimdisiNo is not null) + (select count(*) - count(distinct CevrimdisiNo) "
                                    "from access_hareket_logs where CevrimdisiNo is not null)"));
    c.yetkisizAcilan = sayi(p, QStringLiteral("select count(*) from access_hareket_logs where CevrimdisiNo is not null "
                                              "and GecisDurum=1 and KartNo>='%1'").arg(YetkisizKart));
    return c;
}
// Waits until `hedef` granted passes were written from the journals; seconds (-1: not within 120 s).
double yazilanaKadarCevrimdisi(const DbParams& p, int hedef) {
    QElapsedTimer t;
    t.start();
    // Polls until the granted offline rows reach hedef, with a 120 s limit; -1 when the limit is
    // reached.
    const bool ok = waitUntil([&] { return cevrimdisiSatirlar(p).gecis >= hedef; }, 120000);
    return ok ? saniye(t) : -1;
}

void sigtermSatiri(const char* durum, double s, bool ok, bool soket) {
    std::printf("  %-28s %6.2f s  %s%s\n", durum, s, ok ? "exit 0" : "NOT a clean exit",
                soket ? ", instance socket LEFT BEHIND" : "");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    useDefaultBinDir();
    // Arguments are clamped: outage at least 1 s (default 60), cycles at least 0 (default 10),
    // rate at least 1 per second (default 20).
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
    // One site, simulator and database serve the whole run. Each block below starts a new Program
    // on the same folder.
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

    // Counts kill cycles where passes resumed within 15 s; any cycle above that makes the exit
    // code 1.
    int hedefte = 0;
    {
        Program g(o.klasor());
        if (!site.hepsiBagli()) std::printf("not all terminals connected\n");
        // RSS before the load starts, compared with the readings after the outage and after all
        // cycles.
        const long rssBas = g.rssKb();
        Gonderici gonderici(kontrol, hiz);
        // Five seconds under load before the outage, so it begins while passes are being written.
        QThread::sleep(5);

        // Outage under load.
        const qint64 logOnce = site.logBoyutu();
        const double cpuOnce = g.cpuSaniye();
        QElapsedTimer t;
        t.start();
        sunucu.durdur();
        waitUntil([&] { return saniye(t) >= kesinti; }, kesinti * 1000 + 1000);
        // CPU share over the outage: 3 CPU seconds across 60 s give 0.05, printed as 5 %.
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
        // Each cycle gives 3 s of load, SIGKILL, 3 s down, a restart, then the time to the next
        // written pass. A time of 15 s or less counts in hedefte.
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
        // The printed cap is 1024*1024 bytes; Log.ini.1 is the file beside Log.ini.
        std::printf("after all: Log.ini %lld bytes, Log.ini.1 %lld bytes (cap %d); RSS %ld kB; sent %d events\n",
                    site.logBoyutu(), site.eskiLogBoyutu(), 1024 * 1024, g.rssKb(), gonderici.gonderilen());
        // The sender stops before SIGTERM, so the healthy exit is timed without incoming events.
        gonderici.bitir();

        std::printf("SIGTERM to exit:\n");
        bool ok = false;
        const double s = g.sonlandir(ok);
        sigtermSatiri("healthy", s, ok, g.soketKaldi());
    }
    {
        // Each SIGTERM case starts from reset Durum values and a fresh Program, so hepsiBagli
        // waits for this instance's marks.
        site.durumlariSifirla();
        Program g(o.klasor());
        site.hepsiBagli();
        Gonderici gonderici(kontrol, hiz);
        // The server is stopped under load, and after 3 s SIGTERM times the exit while the
        // database is unreachable. The server starts again at the end of the block.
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
        // Burst mode: 2000 events as fast as the replies come. SIGTERM follows once all are
        // answered, or after 60 s.
        Gonderici patlama(kontrol, 0, 2000);
        waitUntil([&] { return patlama.bitti(); }, 60000);
        bool ok = false;
        const double s = g.sonlandir(ok);
        sigtermSatiri("backlog (2000 events at once)", s, ok, g.soketKaldi());
    }
    // SIGTERM 150 ms after launch, first with the server up, then with it stopped; the server is
    // started again afterwards.
    for (bool sunucuYok : {false, true}) {
        if (sunucuYok) sunucu.durdur();
        Program g(o.klasor());
        QThread::msleep(150);
        bool ok = false;
        const double s = g.sonlandir(ok);
        sigtermSatiri(sunucuYok ? "start-up, server down" : "start-up", s, ok, g.soketKaldi());
        if (sunucuYok) sunucu.baslat();
    }

    // Offline decisions (CevrimdisiKarar=1): every 10th card is one no one holds.
    o.ayarYaz(QStringLiteral("CevrimdisiKarar"), 1);
    o.ayarYaz(QStringLiteral("HareketSilLimit"), 100000000);   // the log lines are counted: no pruning
    // Starts true and turns false when any of the three scenarios below misses a goal; it feeds
    // the exit code.
    bool cevrimdisiHedefte = true;
    std::printf("offline decisions (CevrimdisiKarar=1), every 10th card unknown:\n");
    // A Gatekeeper that took its first snapshot, the terminals' journals cleared, then the server
    // stopped; the offline rows written so far.
    auto kesintiBaslat = [&](std::unique_ptr<Program>& g) {
        site.durumlariSifirla();
        g = std::make_unique<Program>(o.klasor());
        site.hepsiBagli();
        QThread::sleep(3);
        // Journals are cleared only after all terminals are marked and 3 s have passed, so
        // acilislar later counts the outage's unlocks alone. once is read before the stop, while
        // queries still answer.
        gunlukleriTemizle(o);
        const CevrimdisiSatirlar once = cevrimdisiSatirlar(site.p);
        sunucu.durdur();
        return once;
    };
    {
        std::unique_ptr<Program> g;
        const CevrimdisiSatirlar once = kesintiBaslat(g);
        Gonderici gonderici(kontrol, hiz, 0, 10);
        QThread::sleep(ulong(kesinti));
        gonderici.bitir();
        // A 1.5 s grace so the last unlocks reach the journals before they are counted.
        QThread::msleep(1500);
        const int acilan = acilislar(o);
        // Only OK replies for known cards. The share is acilan over yetkili: 1188 of 1200 gives
        // 99.0 %.
        const int yetkili = gonderici.gonderilen();
        if (!sunucu.baslat()) std::printf("the server did not start again\n");
        // Each door opened offline should yield one granted offline row, so the target is the
        // earlier count plus acilan.
        const double sure = yazilanaKadarCevrimdisi(site.p, once.gecis + acilan);
        QThread::sleep(2);
        const CevrimdisiSatirlar c = cevrimdisiSatirlar(site.p);
        const double pay = yetkili > 0 ? 100.0 * acilan / yetkili : 0;
        std::printf("  outage of %d s: %d of %d authorized events opened (%.1f %%, goal >= 99 %%), %d unknown cards "
                    "refused, %d opened (goal 0)\n", kesinti, acilan, yetkili, pay, gonderici.yetkisiz(),
                    c.yetkisizAcilan);
        std::printf("  after the return: %d granted passes and %d log lines written once (%d doubled) in %.1f s "
                    "after the server answered (goal <= 10 s)\n", c.gecis - once.gecis, c.log - once.log, c.cift, sure);
        // Goals here: at least 99 % opened, no unknown card opened, nothing doubled, exactly
        // acilan new rows, and written within 10 s.
        cevrimdisiHedefte = cevrimdisiHedefte && pay >= 99 && c.yetkisizAcilan == 0 && c.cift == 0 &&
                            c.gecis - once.gecis == acilan && sure >= 0 && sure <= 10;
        std::fflush(stdout);
        bool ok = false;
        g->sonlandir(ok);
    }
    {
        // kill -9 of Gatekeeper during the outage; the new one starts from the disk snapshot.
        std::unique_ptr<Program> g;
        const CevrimdisiSatirlar once = kesintiBaslat(g);
        Gonderici gonderici(kontrol, hiz, 0, 10);
        // Ten seconds offline, a SIGKILL, a new Program on the same folder, then ten more seconds
        // of load.
        QThread::sleep(10);
        g->oldur();
        g = std::make_unique<Program>(o.klasor());
        QThread::sleep(10);
        gonderici.bitir();
        QThread::msleep(1500);
        const int acilan = acilislar(o);
        if (!sunucu.baslat()) std::printf("the server did not start again\n");
        const double sure = yazilanaKadarCevrimdisi(site.p, once.gecis + acilan);
        QThread::sleep(2);
        const CevrimdisiSatirlar c = cevrimdisiSatirlar(site.p);
        std::printf("  kill -9 during the outage, restart from the disk snapshot: %d doors opened, %d passes written "
                    "(%d doubled, %d unknown opened) in %.1f s\n", acilan, c.gecis - once.gecis, c.cift,
                    c.yetkisizAcilan, sure);
        // One row beyond acilan is allowed here, so the new rows must fall between acilan and
        // acilan + 1.
        cevrimdisiHedefte = cevrimdisiHedefte && c.cift == 0 && c.yetkisizAcilan == 0 && c.gecis - once.gecis >= acilan &&
                            c.gecis - once.gecis <= acilan + 1;
        std::fflush(stdout);
        bool ok = false;
        g->sonlandir(ok);
    }
    {
        // kill -9 of Gatekeeper while it writes the journal; the new one finishes it at its start.
        std::unique_ptr<Program> g;
        const CevrimdisiSatirlar once = kesintiBaslat(g);
        {
            // The inner scope ends the sender through its destructor after kesinti seconds.
            Gonderici gonderici(kontrol, hiz, 0, 10);
            QThread::sleep(ulong(kesinti));
        }
        QThread::msleep(1500);
        const int acilan = acilislar(o);
        if (!sunucu.baslat()) std::printf("the server did not start again\n");
        Db izle;
        // izle keeps retrying to open until the server answers, then waits until the first new
        // offline log line shows that the replay has begun. The kill follows right after.
        waitUntil([&] {
            if (!izle.isOpen()) izle.open(site.p);
            return izle.isOpen() &&
                   izle.scalar(QStringLiteral("select count(*) from access_hareket_logs where CevrimdisiNo is not null"))
                           .toInt() > once.log;
        }, 60000);
        g->oldur();
        // Granted offline rows already written when the kill happened; the restarted program must
        // bring the rest.
        const int oldurulurken = cevrimdisiSatirlar(site.p).gecis - once.gecis;
        g = std::make_unique<Program>(o.klasor());
        const double sure = yazilanaKadarCevrimdisi(site.p, once.gecis + acilan);
        QThread::sleep(2);
        const CevrimdisiSatirlar c = cevrimdisiSatirlar(site.p);
        std::printf("  kill -9 during the replay (%d of %d passes written at the kill): %d written after the restart "
                    "(%d doubled) in %.1f s\n", oldurulurken, acilan, c.gecis - once.gecis, c.cift, sure);
        cevrimdisiHedefte = cevrimdisiHedefte && c.cift == 0 && c.gecis - once.gecis >= acilan &&
                            c.gecis - once.gecis <= acilan + 1;
        std::fflush(stdout);
        bool ok = false;
        g->sonlandir(ok);
    }
    std::printf("offline decisions: %s\n", cevrimdisiHedefte ? "every goal met" : "a goal was MISSED");
    // Exit 1 when any kill cycle took longer than 15 s or an offline goal was missed; with 0
    // cycles only the offline goals count.
    return (dongu > 0 && hedefte < dongu) || !cevrimdisiHedefte ? 1 : 0;
}
