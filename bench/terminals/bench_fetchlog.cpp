// FetchLog throughput: 100,000 stored records read through the card terminal clients, our own
// protocol against the terminals' own protocol over TCP and over UDP.
#include "BenchSupport.h"
#include "SimProcess.h"
#include "TerminalFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Reads every listed record; returns the count.
int readAll(CardTerminal& t)
{
    // A failed LoadLogs yields -1; main then computes a negative rate, which the max against 0
    // discards, so that line reports 0 records/s.
    if (!t.LoadLogs(1))
        return -1;
    // The fields each record fills are discarded; only the number of successful FetchLog calls is
    // counted.
    int n = 0, tm, e, em, v, y, mo, d, h, mi, s;
    while (t.FetchLog(1, tm, e, em, v, y, mo, d, h, mi, s))
        ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    useDefaultBinDir();
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    SimProcess sim;
    if (!sim.start({{1, "card"}, {2, "zk"}})) {
        std::fprintf(stderr, "%s\n", qPrintable(sim.lastError()));
        return 1;
    }
    for (int n : {1, 2})
        sim.command(QStringLiteral("genlogs %1 %2").arg(n).arg(records), 60000);
    std::printf("FetchLog throughput, %d stored records, terminal-sim on loopback (best of 3)\n", records);
    double own = 0;
    // The own protocol comes first so that `own` is already set when the other lines compute their
    // ratio; its own line prints 1.00.
    const struct {
        const char* name;
        TerminalProtocol protocol;
        int terminal;
    } lines[] = {{"own protocol", TerminalProtocol::Own, 1},
                 {"zk over TCP", TerminalProtocol::ZkTcp, 2},
                 {"zk over UDP", TerminalProtocol::ZkUdp, 2}};
    for (const auto& line : lines) {
        auto t = makeCardTerminal(line.protocol);
        if (!t->OpenTcp(1, QStringLiteral("127.0.0.1"), sim.port(line.terminal), 0)) {
            std::fprintf(stderr, "cannot connect (%s)\n", line.name);
            return 1;
        }
        t->setTimeoutMs(30000);
        double best = 0;
        int n = 0;
        for (int pass = 0; pass < 3; ++pass) {
            QElapsedTimer timer;
            timer.start();
            n = readAll(*t);
            const double secs = double(timer.nsecsElapsed()) / 1e9;
            // The best pass is the highest rate of the three, not the shortest time; a pass that
            // measures zero seconds counts as 0 instead of dividing by zero.
            best = std::max(best, secs > 0 ? n / secs : 0.0);
        }
        if (line.protocol == TerminalProtocol::Own) own = best;
        // The record count shown is that of the last pass only.
        std::printf("  %-13s %d records, %.0f records/s (%.2f x own protocol)\n", line.name, n, best,
                    own > 0 ? best / own : 0.0);
        t->CloseLink();
    }
    return 0;
}
