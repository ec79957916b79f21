// Download of 100,000 records from one simulated card terminal into access_transfer (records,
// cihaz_hareket, the backup file and the move), in seconds.
//   bench_transfer_indirme [RECORDS [own|tcp|udp]]   the terminal's protocol (default own)
#include "KartCihazAktarimi.h"
#include "SimProcess.h"
#include "CihazProtokolu.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The build's default binary directory is used only when the variable is unset or empty, so a
    // caller's setting stays.
    if (qEnvironmentVariableIsEmpty("SUITE_BIN_DIR")) qputenv("SUITE_BIN_DIR", QByteArray(SUITE_BIN_DIR_DEFAULT));
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    // An unrecognised word falls back to protocol 0, which is the card simulator below; every
    // other value starts the zk one.
    const int protokol = CihazProtokolu::kelimeden(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("own")).value_or(0);
    TestDatabase tdb(TestDatabase::SharedTablesUpgraded);
    SimProcess sim;
    // With the database failing, the simulator is not started, but both error texts are printed
    // either way.
    if (!tdb.ok() || !sim.start({{1, protokol == 0 ? QStringLiteral("card") : QStringLiteral("zk")}})) {
        std::fprintf(stderr, "setup: %s %s\n", qPrintable(tdb.error()), qPrintable(sim.lastError()));
        return 1;
    }
    sim.command(QStringLiteral("genlogs 1 %1").arg(n), 60000);
    // The terminal row points at the simulator's port and carries the chosen protocol, so the
    // download reaches it in that protocol.
    tdb.db().run(QStringLiteral("insert into access_cihazlar (CihazNo, Adi, BaglantiTipi, MakineNo, IpAdres, IPPort, "
                                "GirisCikisDurum, Secim, Protokol) values (1, 'Bench', 1, 1, '127.0.0.1', ?, 0, 1, ?)"),
                 {int(sim.port(1)), protokol});
    QTemporaryDir dir;
    TransferAyarlari a;
    a.programKlasoru = dir.path();
    QElapsedTimer t;
    t.start();
    // Only this call is timed: staging the logs and the terminal row happen before the timer
    // starts.
    const KartIndirmeSonucu r = KartCihazlarindanIndir(tdb.db(), a, {}, KartCihaziYap);
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (!r.basarili) {
        std::fprintf(stderr, "download: %s\n", qPrintable(r.hata));
        return 1;
    }
    const int staged = tdb.db().scalar(QStringLiteral("select count(*) from access_transfer")).toInt();
    // value(0) gives a default entry when no terminal was listed, so the line still prints rather
    // than indexing past the end.
    std::printf("download (%s): %d records delivered, %d staged, %d backup lines in %.2f s (%.0f records/s)\n",
                qPrintable(CihazProtokolu::kelime(protokol)), r.cihazlar.value(0).teslim, staged, r.yedegeYazilan, s, r.cihazlar.value(0).teslim / s);
    return 0;
}
