// Transfer throughput: N records (default 100,000) from one terminal-sim card terminal through
// Harvester's transfer into the output and backup files, with the default line and a template.
// Prints seconds, records per second and the share of the 3 s budget.
//   bench_harvester [RECORDS [own|tcp|udp]]   the terminal's protocol (default own)
#include "CihazProtokolu.h"
#include "CihazTablosu.h"
#include "HareketAktarimi.h"
#include "SimProcess.h"
#include "Terminaller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// Argument 1 is the record count (atoi, so a non-numeric value gives 0) and argument 2 the
// protocol word; both are optional.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A SUITE_BIN_DIR already set in the environment takes precedence over the built-in default.
    if (qEnvironmentVariableIsEmpty("SUITE_BIN_DIR")) qputenv("SUITE_BIN_DIR", QByteArray(SUITE_BIN_DIR_DEFAULT));
    const int kayit = argc > 1 ? std::atoi(argv[1]) : 100000;
    constexpr double kButce = 3.0;
    // An unrecognised protocol word falls back to 0, the own protocol, through value_or.
    const int protokol = CihazProtokolu::kelimeden(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("own")).value_or(0);

    SimProcess sim;
    // Protocol 0 starts a simulated "card" terminal; any other protocol starts a "zk" one.
    if (!sim.start({{1, protokol == 0 ? QStringLiteral("card") : QStringLiteral("zk")}})) {
        std::fprintf(stderr, "%s\n", qPrintable(sim.lastError()));
        return 1;
    }
    QTemporaryDir klasor;
    CihazTablosu cihazlar;
    cihazlar.yukle(klasor.filePath(QStringLiteral("Cihazlar.Dat")));
    Cihaz c = yeniCihaz(1);
    c.ipAdres = QStringLiteral("127.0.0.1");
    c.port = sim.port(1);
    c.protokol = protokol;
    cihazlar.ekle(c);
    Terminaller t;
    // A 30 s timeout leaves room for transfers of many records.
    t.setTimeoutMs(30000);

    std::printf("Harvester transfer, %d records from one terminal-sim card terminal on loopback (%s)\n", kayit,
                qPrintable(CihazProtokolu::kelime(protokol)));
    struct Tur {
        const char* ad;
        bool yeniler;       // NewOnly run over freshly generated records, else all records
        const char* sablon;
    };
    const Tur turlar[] = {{"new records, default line", true, ""},
                          {"all records, default line", false, ""},
                          {"all records, default line", false, ""},
                          {"all records, template   ", false, "XXX ######## YYYY-AA-GG SS:DD:NN $"}};
    for (const Tur& tur : turlar) {
        // Only the new-records row has the simulator generate `kayit` fresh records, with a 60 s
        // limit on that command.
        if (tur.yeniler) sim.command(QStringLiteral("genlogs 1 %1").arg(kayit), 60000);
        AktarimAyarlari a;
        a.sablon = FormatDuzenle(QString::fromLatin1(tur.sablon));
        // Backups are taken only on the all-records rows.
        a.yedekleriAl = !tur.yeniler;
        a.kayitDosyasi = klasor.filePath(QStringLiteral("Hareketler.txt"));
        a.yedekDosyasi = klasor.filePath(QStringLiteral("Backup/bugun.txt"));
        a.teslimDosyasi = klasor.filePath(QStringLiteral("Teslim.dat"));
        // Both files are removed before each row, so the printed file size covers that row's
        // transfer alone.
        QFile::remove(a.kayitDosyasi);
        QFile::remove(a.yedekDosyasi);
        HareketAktarimi aktarim(t, cihazlar, a);
        QElapsedTimer sure;
        // The timer covers only the transfer itself, not the setup of the row or record
        // generation.
        sure.start();
        const AktarimSonucu s = aktarim.calistir();
        const double sn = double(sure.nsecsElapsed()) / 1e9;
        // The budget share is seconds over kButce, so 1.5 s prints 50%; the lines-per-second
        // figure is 0 when no time was measured.
        std::printf("  %s: %d lines in %.3f s = %.0f lines/s, %.0f%% of the %.0f s budget, file %lld bytes%s\n",
                    tur.ad, s.satirSayisi, sn, sn > 0 ? s.satirSayisi / sn : 0.0, sn / kButce * 100, kButce,
                    QFile(a.kayitDosyasi).size(), s.basarili() ? "" : " (FAILED)");
    }
    return 0;
}
