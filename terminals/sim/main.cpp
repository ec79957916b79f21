// terminal-sim: plays any number of terminals on 127.0.0.1, scripted through a control port.
#include "HataCevirisi.h"
#include "Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The two ends of a socket pair: the signal handler writes to [1], and a notifier in the event
// loop reads [0]. Both stay -1 when the pair cannot be made.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, so it does nothing but write one byte, a call allowed there. The result
// is ignored because a handler has no way to report a failure.
void onSignal(int) {
    const char c = 's';
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM/SIGINT end the event loop normally, so the state file gets its last save.
void quitOnSignals(QCoreApplication& app) {
    // If the pair cannot be created, no handlers are installed, and SIGTERM/SIGINT keep their
    // default action, ending the process without the final save.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    // The quit runs in the event loop rather than in the handler, so app.exec() returns normally
    // and main goes on to saveState.
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    // sa_flags stays zero from the value-initialisation.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// One line on stderr, the system's English in Turkish.
void hata(const QString& metin) {
    // Every message goes through HataCevirisi::turkce first, then is converted to the local 8-bit
    // encoding for stderr.
    std::fprintf(stderr, "terminal-sim: %s\n", HataCevirisi::turkce(metin).toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("terminal-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    // Qt's own option texts (--help, --version) in Turkish when the translation is installed.
    auto* ceviri = new QTranslator(&app);
    // Looks for the Turkish qtbase translation in Qt's translations directory. When none is found,
    // the translator is not installed and Qt's texts stay as they are.
    if (ceviri->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(ceviri);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Benzetilmiş terminaller. Terminaller: NO:TÜR@PORT; TÜR online, card ya da face; "
                       "PORT 0 boş bir port seçer."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("control"), QStringLiteral("Denetim portu (0: boş bir port)."),
                      QStringLiteral("PORT")});
    parser.addOption({QStringLiteral("state"), QStringLiteral("Terminallerin verilerini saklayan dosya."),
                      QStringLiteral("DOSYA")});
    parser.addOption({QStringLiteral("rate"),
                      QStringLiteral("Yavaş hat: NO numaralı terminal saniyede en çok BPS bayt gönderir (tekrarlanabilir)."),
                      QStringLiteral("NO:BPS")});
    parser.addPositionalArgument(QStringLiteral("terminaller"), QStringLiteral("NO:TÜR@PORT ..."));
    // Handles --help, --version and unknown options itself, exiting before anything below runs.
    parser.process(app);

    sim::Simulator simulator;
    QString error;
    // Example "3:card@0": colon is 1 and at is 6, giving number 3, kind "card" and port 0, which
    // asks the simulator for a free port.
    for (const QString& terminalArg : parser.positionalArguments()) {
        const int colon = terminalArg.indexOf(QLatin1Char(':'));
        const int at = terminalArg.indexOf(QLatin1Char('@'));
        bool okNumber = false, okPort = false;
        const int number = terminalArg.left(colon).toInt(&okNumber);
        const auto kind = sim::kindFromName(terminalArg.mid(colon + 1, at - colon - 1));
        const uint port = terminalArg.mid(at + 1).toUInt(&okPort);
        // colon < 1 rejects a missing colon (-1) or an empty number. at < colon rejects a missing
        // '@' (-1) or one placed before the colon. Malformed arguments exit with 2, failures to
        // set up a terminal with 1.
        if (colon < 1 || at < colon || !okNumber || number < 0 || !kind || !okPort || port > 65535) {
            hata(QStringLiteral("geçersiz terminal '%1' (NO:TÜR@PORT beklenir)").arg(terminalArg));
            return 2;
        }
        if (!simulator.addTerminal(number, *kind, quint16(port), &error)) {
            hata(error);
            return 1;
        }
    }
    // Rates are applied after all terminals exist, because each --rate must name one of them;
    // "2:15000" limits terminal 2 to 15000 bytes per second.
    for (const QString& rateArg : parser.values(QStringLiteral("rate"))) {
        bool okNumber = false, okRate = false;
        const int number = rateArg.section(QLatin1Char(':'), 0, 0).toInt(&okNumber);
        const int rate = rateArg.section(QLatin1Char(':'), 1).toInt(&okRate);
        const auto found = simulator.terminals().find(number);
        if (!okNumber || !okRate || rate < 0 || found == simulator.terminals().end()) {
            hata(QStringLiteral("geçersiz --rate '%1' (verilen bir terminalin NO:BPS değeri beklenir)").arg(rateArg));
            return 2;
        }
        found->second->setRate(rate);
    }
    if (parser.isSet(QStringLiteral("control"))) {
        bool okPort = false;
        const uint port = parser.value(QStringLiteral("control")).toUInt(&okPort);
        if (!okPort || port > 65535 || !simulator.listenControl(quint16(port), &error)) {
            hata(okPort ? error : QStringLiteral("geçersiz denetim portu"));
            return 1;
        }
    }
    if (parser.isSet(QStringLiteral("state")) &&
        !simulator.useStateFile(parser.value(QStringLiteral("state")), &error)) {
        hata(error);
        return 1;
    }
    // Installed only after every listener and the state file are set up; a signal arriving earlier
    // still ends the process the default way.
    quitOnSignals(app);

    // What listens where, then "ready": callers that asked for free ports read this.
    if (parser.isSet(QStringLiteral("control")))
        std::printf("control %u\n", unsigned(simulator.controlPort()));
    // Ports are printed as actually bound, so a terminal given port 0 shows the port the simulator
    // chose.
    for (const auto& [number, t] : simulator.terminals())
        std::printf("terminal %d %s %u\n", number, qPrintable(sim::kindName(t->kind())), unsigned(t->port()));
    std::printf("ready\n");
    // Flushed at once because stdout to a pipe is block-buffered, and readers wait for "ready".
    std::fflush(stdout);

    // Returns once a signal's quit has run. The state is saved after the loop ends, and a failed
    // save turns the exit code into 1.
    const int rc = app.exec();
    if (!simulator.saveState(&error)) {
        hata(QStringLiteral("durum dosyası kaydedilemedi: %1").arg(error));
        return 1;
    }
    return rc;
}
