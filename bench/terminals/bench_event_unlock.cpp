// Event -> unlock round trip: the simulator raises an identification event, the client's owner
// thread answers at once with a door unlock; measured between the simulator's send time and the
// moment it received the unlock (both on the simulator's monotonic clock). Our own protocol
// against the terminals' own protocol over TCP and over UDP.
#include "BenchSupport.h"
#include "SimProcess.h"
#include "TerminalFactory.h"

#include <QCoreApplication>
#include <QThread>


namespace {

// Percentiles of one protocol's round trips; its median in *median.
bool measure(SimProcess& sim, int terminal, TerminalProtocol protocol, const char* name, int rounds, double* median)
{
    // The terminal lives on its own thread with an event loop, as a channel's does.
    QThread owner;
    owner.start();
    QObject onOwner;
    onOwner.moveToThread(&owner);
    OnlineTerminal* t = nullptr;
    bool ok = false;
    QMetaObject::invokeMethod(
        &onOwner,
        [&] {
            t = makeOnlineTerminal(protocol).release();
            QObject::connect(t, &OnlineTerminal::OnAttTransactionEx, t,
                             [t](const QString& enroll, int, int, int, int, int, int, int, int, int, int) {
                                 t->ACUnlock(1, enroll.toInt());
                             });
            ok = t->Connect_Net(QStringLiteral("127.0.0.1"), sim.port(terminal)) && t->RegEvent(0, 32767);
        },
        Qt::BlockingQueuedConnection);
    std::vector<double> micros;
    if (ok) {
        sim.command(QStringLiteral("clear %1").arg(terminal));
        for (int i = 1; i <= rounds; ++i) {
            // One at a time: the next event only after this unlock arrived.
            const qint64 t0 = sim.event(terminal, QString::number(i), 1, 0);
            const auto unlock = sim.waitForJournal(terminal, QStringLiteral("unlock"), 5000);
            sim.command(QStringLiteral("clear %1").arg(terminal));
            if (t0 < 0 || !unlock)
                continue;
            micros.push_back(double(unlock->micros - t0));
        }
        printPercentiles(name, micros);
        *median = percentile(micros, 50);
    }
    QMetaObject::invokeMethod(&onOwner, [&] { delete t; }, Qt::BlockingQueuedConnection);
    owner.quit();
    owner.wait();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    useDefaultBinDir();
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
    SimProcess sim;
    if (!sim.start({{1, "online"}, {2, "zk"}})) {
        std::fprintf(stderr, "%s\n", qPrintable(sim.lastError()));
        return 1;
    }
    std::printf("Event -> unlock round trip over loopback, handler answering at once (%d rounds)\n", rounds);
    double own = 0, tcp = 0, udp = 0;
    if (!measure(sim, 1, TerminalProtocol::Own, "  own protocol", rounds, &own) ||
        !measure(sim, 2, TerminalProtocol::ZkTcp, "  zk over TCP ", rounds, &tcp) ||
        !measure(sim, 2, TerminalProtocol::ZkUdp, "  zk over UDP ", rounds, &udp)) {
        std::fprintf(stderr, "cannot connect\n");
        return 1;
    }
    if (own > 0)
        std::printf("  median ratio to own protocol: zk TCP %.2f, zk UDP %.2f\n", tcp / own, udp / own);
    return 0;
}
