// FetchLog throughput: 100,000 stored records read through the card terminal client.
#include "BenchSupport.h"
#include "SimProcess.h"
#include "TcpCardTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Reads every listed record; returns the count.
int readAll(TcpCardTerminal& t)
{
    if (!t.LoadLogs(1))
        return -1;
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
    if (!sim.start({{1, "card"}})) {
        std::fprintf(stderr, "%s\n", qPrintable(sim.lastError()));
        return 1;
    }
    sim.command(QStringLiteral("genlogs 1 %1").arg(records), 60000);
    TcpCardTerminal t;
    if (!t.OpenTcp(1, QStringLiteral("127.0.0.1"), sim.port(1), 0)) {
        std::fprintf(stderr, "cannot connect\n");
        return 1;
    }
    t.setTimeoutMs(30000);
    std::printf("FetchLog throughput, %d stored records, terminal-sim on loopback\n", records);
    for (bool newOnly : {false, false, false, true}) {
        t.setNewOnly(newOnly);
        QElapsedTimer timer;
        timer.start();
        const int n = readAll(t);
        const double secs = double(timer.nsecsElapsed()) / 1e9;
        std::printf("  NewOnly=%d: %d records in %.3f s = %.0f records/s\n", newOnly ? 1 : 0, n, secs,
                    secs > 0 ? n / secs : 0.0);
    }
    t.CloseLink();
    return 0;
}
