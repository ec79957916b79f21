// Event -> unlock round trip: the simulator raises an identification event, the client's owner
// thread answers at once with a door unlock; measured between the simulator's send time and the
// moment it received the unlock (both on the simulator's monotonic clock).
#include "BenchSupport.h"
#include "SimProcess.h"
#include "TcpOnlineTerminal.h"

#include <QCoreApplication>
#include <QThread>


int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    useDefaultBinDir();
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
    SimProcess sim;
    if (!sim.start({{1, "online"}})) {
        std::fprintf(stderr, "%s\n", qPrintable(sim.lastError()));
        return 1;
    }
    // The terminal lives on its own thread with an event loop, as a channel's does.
    QThread owner;
    owner.start();
    QObject onOwner;
    onOwner.moveToThread(&owner);
    TcpOnlineTerminal* t = nullptr;
    bool ok = false;
    QMetaObject::invokeMethod(
        &onOwner,
        [&] {
            t = new TcpOnlineTerminal;
            QObject::connect(t, &OnlineTerminal::OnAttTransactionEx, t,
                             [t](const QString& enroll, int, int, int, int, int, int, int, int, int, int) {
                                 t->ACUnlock(1, enroll.toInt());
                             });
            ok = t->Connect_Net(QStringLiteral("127.0.0.1"), sim.port(1)) && t->RegEvent(0, 32767);
        },
        Qt::BlockingQueuedConnection);
    if (!ok) {
        std::fprintf(stderr, "cannot connect\n");
        return 1;
    }
    std::vector<double> micros;
    sim.command(QStringLiteral("clear 1"));
    for (int i = 1; i <= rounds; ++i) {
        // One at a time: the next event only after this unlock arrived.
        const qint64 t0 = sim.event(1, QString::number(i), 1, 0);
        const auto unlock = sim.waitForJournal(1, QStringLiteral("unlock"), 5000);
        sim.command(QStringLiteral("clear 1"));
        if (t0 < 0 || !unlock)
            continue;
        micros.push_back(double(unlock->micros - t0));
    }
    std::printf("Event -> unlock round trip over loopback, handler answering at once (%d rounds)\n", rounds);
    printPercentiles("  round trip", micros);
    QMetaObject::invokeMethod(&onOwner, [&] { delete t; }, Qt::BlockingQueuedConnection);
    owner.quit();
    owner.wait();
    return 0;
}
