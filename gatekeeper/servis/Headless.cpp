/*
 * Runs the service without a window: each decision with karar set becomes one tab-separated line
 * on stdout, while errors, database state and offline state lines go to stderr. SIGTERM and SIGINT
 * are caught by a handler that only writes one byte into one end of a socket pair. A
 * QSocketNotifier on the other end reads that byte on the main thread and calls the service's
 * kapat(), so no Qt code runs inside the signal handler. The event loop ends when the service
 * emits kapandi.
 */
#include "Headless.h"

#include "GatekeeperServis.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Socket pair shared by the handler and the notifier: the handler writes into [0] and the notifier
// reads [1]. The value -1 means the pair is not made yet, which lets SinyalleriYakala create it
// only once.
int sinyalSoketi[2] = {-1, -1};

void sinyalGeldi(int) {
    const char c = 1;
    // write() is allowed inside a signal handler. Its result is ignored, because the handler has
    // nothing it could do about a failure.
    [[maybe_unused]] auto n = ::write(sinyalSoketi[0], &c, 1);
}

void sinyalleriKur() {
    struct sigaction sa {};
    sa.sa_handler = sinyalGeldi;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls that the signal interrupts resume instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}
} // namespace

QString KararSatiri(const GecisSonucu& s) {
    QString etiket = SonucEtiketi(s.kod).trimmed();
    // A code with no label still gets a readable result column, for example "Kod 7".
    if (etiket.isEmpty()) etiket = QStringLiteral("Kod %1").arg(s.kod);
    // Decided from the offline snapshot: said on the line, and why a door it would have opened stayed shut.
    if (s.gunlukHatasi) etiket += QStringLiteral(" (çevrimdışı karar günlüğe yazılamadı; kapı açılmadı)");
    else if (s.cevrimdisi) etiket += QStringLiteral(" (çevrimdışı)");
    return QStringList{s.gecisZamani.date().toString(QStringLiteral("yyyy-MM-dd")),
                       s.gecisZamani.time().toString(QStringLiteral("HH:mm:ss")),
                       QString::number(s.cihazNo), s.kartNo, s.isim, etiket}
        .join(QLatin1Char('\t'));
}

int HeadlessCalistir(GatekeeperServis& servis) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QObject::connect(&servis, &GatekeeperServis::kararVerildi, &servis, [&out](const GecisSonucu& s) {
        // Only decisions with karar set are printed, so filtered repeats, which arrive with karar
        // false, leave no line.
        if (!s.karar) return;
        out << KararSatiri(s) << Qt::endl;
    });
    QObject::connect(&servis, &GatekeeperServis::hataOlustu, &servis,
                     [&err](const QString& m) { err << m << Qt::endl; });
    QObject::connect(&servis, &GatekeeperServis::veritabaniDurumu, &servis, [&err](bool bagli) {
        err << (bagli ? "Veritabanına yeniden bağlanıldı." : "Veritabanı bağlantısı koptu; yeniden deneniyor.")
            << Qt::endl;
    });
    QObject::connect(&servis, &GatekeeperServis::cevrimdisiDurumu, &servis,
                     [&err](bool, const QString& satir) { err << satir << Qt::endl; });
    // The exit is run in the application object's context, so it happens on the main thread's
    // event loop.
    QObject::connect(&servis, &GatekeeperServis::kapandi, QCoreApplication::instance(),
                     [] { QCoreApplication::exit(0); });

    // Signals are wired before ilkGosterim, so a stop request during the first display is not
    // lost.
    if (!SinyalleKapat(servis)) {
        err << "Sinyal kanalı açılamadı." << Qt::endl;
        return 1;
    }
    servis.ilkGosterim();
    return QCoreApplication::exec();
}

bool SinyalleriYakala() {
    if (sinyalSoketi[0] >= 0) return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sinyalSoketi) != 0) return false;
    sinyalleriKur();
    return true;
}

bool SinyalleKapat(GatekeeperServis& servis) {
    if (!SinyalleriYakala()) return false;
    // Parented to the service, so the notifier is deleted with it.
    auto* bildirici = new QSocketNotifier(sinyalSoketi[1], QSocketNotifier::Read, &servis);
    QObject::connect(bildirici, &QSocketNotifier::activated, &servis, [&servis] {
        char c;
        [[maybe_unused]] auto n = ::read(sinyalSoketi[1], &c, 1);
        // The message appears only on the first signal. A later signal during the shutdown only
        // calls kapat() again.
        if (!servis.kapaniyor()) QTextStream(stderr) << "Kapatılıyor..." << Qt::endl;
        servis.kapat();
    });
    return true;
}
