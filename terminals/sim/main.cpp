// terminal-sim: plays any number of terminals on 127.0.0.1, scripted through a control port.
#include "Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 's';
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM/SIGINT end the event loop normally, so the state file gets its last save.
void quitOnSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("terminal-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated terminals. Terminals: NO:KIND@PORT, KIND online, card or "
                       "face; PORT 0 picks a free port."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("control"), QStringLiteral("Control port (0: a free port)."),
                      QStringLiteral("PORT")});
    parser.addOption({QStringLiteral("state"), QStringLiteral("File that keeps the terminals' data."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("rate"),
                      QStringLiteral("Slow line: terminal NO sends at most BPS bytes per second (repeatable)."),
                      QStringLiteral("NO:BPS")});
    parser.addPositionalArgument(QStringLiteral("terminals"), QStringLiteral("NO:KIND@PORT ..."));
    parser.process(app);

    sim::Simulator simulator;
    QString error;
    for (const QString& terminalArg : parser.positionalArguments()) {
        const int colon = terminalArg.indexOf(QLatin1Char(':'));
        const int at = terminalArg.indexOf(QLatin1Char('@'));
        bool okNumber = false, okPort = false;
        const int number = terminalArg.left(colon).toInt(&okNumber);
        const auto kind = sim::kindFromName(terminalArg.mid(colon + 1, at - colon - 1));
        const uint port = terminalArg.mid(at + 1).toUInt(&okPort);
        if (colon < 1 || at < colon || !okNumber || number < 0 || !kind || !okPort || port > 65535) {
            std::fprintf(stderr, "terminal-sim: bad terminal '%s' (expected NO:KIND@PORT)\n",
                         qPrintable(terminalArg));
            return 2;
        }
        if (!simulator.addTerminal(number, *kind, quint16(port), &error)) {
            std::fprintf(stderr, "terminal-sim: %s\n", qPrintable(error));
            return 1;
        }
    }
    for (const QString& rateArg : parser.values(QStringLiteral("rate"))) {
        bool okNumber = false, okRate = false;
        const int number = rateArg.section(QLatin1Char(':'), 0, 0).toInt(&okNumber);
        const int rate = rateArg.section(QLatin1Char(':'), 1).toInt(&okRate);
        const auto found = simulator.terminals().find(number);
        if (!okNumber || !okRate || rate < 0 || found == simulator.terminals().end()) {
            std::fprintf(stderr, "terminal-sim: bad --rate '%s' (expected NO:BPS of a terminal given)\n",
                         qPrintable(rateArg));
            return 2;
        }
        found->second->setRate(rate);
    }
    if (parser.isSet(QStringLiteral("control"))) {
        bool okPort = false;
        const uint port = parser.value(QStringLiteral("control")).toUInt(&okPort);
        if (!okPort || port > 65535 || !simulator.listenControl(quint16(port), &error)) {
            std::fprintf(stderr, "terminal-sim: %s\n", okPort ? qPrintable(error) : "bad control port");
            return 1;
        }
    }
    if (parser.isSet(QStringLiteral("state")) &&
        !simulator.useStateFile(parser.value(QStringLiteral("state")), &error)) {
        std::fprintf(stderr, "terminal-sim: %s\n", qPrintable(error));
        return 1;
    }
    quitOnSignals(app);

    // What listens where, then "ready": callers that asked for free ports read this.
    if (parser.isSet(QStringLiteral("control")))
        std::printf("control %u\n", unsigned(simulator.controlPort()));
    for (const auto& [number, t] : simulator.terminals())
        std::printf("terminal %d %s %u\n", number, qPrintable(sim::kindName(t->kind())), unsigned(t->port()));
    std::printf("ready\n");
    std::fflush(stdout);

    const int rc = app.exec();
    if (!simulator.saveState(&error)) {
        std::fprintf(stderr, "terminal-sim: cannot save state: %s\n", qPrintable(error));
        return 1;
    }
    return rc;
}
