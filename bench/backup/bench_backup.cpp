// Backup and restore of a database holding N passes (default 1,000,000), through the engine
// the program uses, next to the bare tools on the same file: seconds, rows per second, the
// engine's time as a ratio of the bare tool's, and the dump's size.
//   bench_backup [PASSES] [ROUNDS]     server from WARDEN_TEST_DB_HOST/PORT/USER/PASSWORD
#include "Db.h"
#include "MysqlAraclari.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "YedeklemeMotoru.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds the benchmark database in three steps: it runs the shared schema script, upgrades it
// through Guncelle, then fills access_hareketler in one insert from the seq_1_to_N table. It
// returns false after printing the failing step to stderr. The modulo terms spread the rows
// evenly: seq % 500 + 1 gives 500 persons, so gecis=1,000,000 gives each person 2000 rows, over
// 365 days, 6 devices and 3 doors.
bool hazirla(Db& db, int gecis) {
    QString hata;
    if (!runSqlScript(db, TestDatabase::readSourceFile(QStringLiteral("db/shared_schema.sql")), &hata)) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(hata));
        return false;
    }
    Guncelle(db, false, false);
    // The rows come from the server's sequence engine: one statement, no round trips.
    const bool ok = db.run(QStringLiteral(
        "insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID, KapiID, Mesaj, GirisCikisDurum, "
        "GecisTip) select seq % 500 + 1, '2026-01-01' + interval (seq % 365) day, sec_to_time(seq % 86400), "
        "1 + seq % 2, seq % 6 + 1, seq % 3 + 1, seq % 7, 1 + seq % 2, 2 from seq_1_to_%1").arg(gecis), {}, &hata);
    if (!ok) std::fprintf(stderr, "passes: %s\n", qPrintable(hata));
    return ok;
}

// The bare tool with the same option file and arguments; seconds, or -1 on failure.
double yalinArac(const QString& program, const QStringList& args, const QString& parola, const QString& girdi) {
    // The password goes to the tool through the option file that secenek writes. Its argument
    // comes first, ahead of the connection and tool arguments.
    SecenekDosyasi secenek;
    QString hata;
    if (!secenek.yaz(parola, &hata)) return -1;
    QProcess p;
    // With girdi set (the restore), the file is fed to the tool on standard input. Output is
    // discarded, so the timing covers the tool's work and not the printing of its output.
    if (!girdi.isEmpty()) p.setStandardInputFile(girdi);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, QStringList{secenek.arguman()} + args);
    // waitForFinished(-1) waits with no timeout. A crash or a non-zero exit gives -1, which main's
    // ratio then prints as 0.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

// Sorts a copy. For an even count it takes the upper middle: {3,1,2,4} sorts to {1,2,3,4} and
// gives v[2]=3. Empty input gives 0.
double medyan(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int gecis = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int tur = argc > 2 ? std::atoi(argv[2]) : 3;
    DbParams p = TestDatabase::serverParams();
    // The process id in the name keeps concurrent runs on one server apart. Temizle drops this
    // database on every return from main after the open, the error returns included.
    p.database = QStringLiteral("bench_yedek_%1").arg(QCoreApplication::applicationPid());
    Db db;
    QString hata;
    if (!db.open(p, &hata, true)) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(hata));
        return 1;
    }
    struct Temizle {
        Db& db;
        QString ad;
        ~Temizle() { db.run(QStringLiteral("drop database if exists `%1`").arg(ad)); }
    } temizle{db, p.database};

    QElapsedTimer t;
    t.start();
    if (!hazirla(db, gecis)) return 1;
    std::printf("database with %d passes made in %.1f s\n", gecis, t.nsecsElapsed() / 1e9);

    QTemporaryDir klasor;
    // The same tools serve the engine, through araclariAyarla, and the bare runs below, so both
    // sides run the same binaries.
    const MysqlAraclari araclar = MysqlAraclari::bul(QStringLiteral("/nonexistent"));
    YedeklemeMotoru motor(db);
    motor.araclariAyarla(araclar);
    QElapsedTimer saat;
    saat.start();
    // With BENCH_LOG set, each engine log line is printed with the seconds since saat started,
    // which shows where a backup or restore spends its time.
    if (qEnvironmentVariableIsSet("BENCH_LOG"))
        QObject::connect(&motor, &YedeklemeMotoru::logSatiri, [&](const QString& s) {
            std::printf("%8.3f %s\n", saat.nsecsElapsed() / 1e9, qPrintable(s));
        });
    const QString dosya = klasor.filePath(QStringLiteral("yedek.dat"));
    const QStringList baglanti = baglantiArgumanlari(p);

    std::vector<double> yedek, yalinYedek, geriYukle, yalinYukle;
    for (int i = 0; i < tur; ++i) {
        t.restart();
        motor.yedekAl(dosya);
        if (!motor.bekle()) return 1;
        yedek.push_back(t.nsecsElapsed() / 1e9);
        // The bare dump writes its own yalin.dat, so the engine's dosya stays intact for the
        // restores that follow.
        yalinYedek.push_back(yalinArac(araclar.dump, baglanti + QStringList{QStringLiteral("--result-file=") + klasor.filePath(QStringLiteral("yalin.dat")), QStringLiteral("--"), p.database}, p.password, {}));

        t.restart();
        motor.geriYukle(dosya, klasor.path());
        if (!motor.bekle()) return 1;
        geriYukle.push_back(t.nsecsElapsed() / 1e9);
        // The bare load replays the engine's dump through the client with --binary-mode, so both
        // restores load the same file.
        yalinYukle.push_back(yalinArac(araclar.istemci, baglanti + QStringList{QStringLiteral("--binary-mode"), QStringLiteral("--"), p.database}, p.password, dosya));
        // The bare load runs last in each round, so this check reads the rows it left. Any count
        // other than gecis ends the run with 1.
        const int satir = db.scalar(QStringLiteral("select count(*) from access_hareketler")).toInt();
        if (satir != gecis) {
            std::fprintf(stderr, "restore gave %d passes instead of %d\n", satir, gecis);
            return 1;
        }
    }
    const double boyut = QFileInfo(dosya).size() / 1048576.0;
    const auto satir = [&](const char* ad, double sn, double yalin) {
        // passes/s is gecis/sn. The ratio is engine over bare: 12 s against 8 s gives 1.50. A
        // failed bare run (-1) prints ratio 0.
        std::printf("%-30s %8.2f s %12.0f passes/s   bare tool %6.2f s   ratio %.2f\n", ad, sn, gecis / sn, yalin,
                    yalin > 0 ? sn / yalin : 0.0);
    };
    std::printf("dump file %.1f MiB; median of %d rounds\n", boyut, tur);
    satir("backup (dump, check, rename)", medyan(yedek), medyan(yalinYedek));
    satir("restore (safety dump + load)", medyan(geriYukle), medyan(yalinYukle));
    return 0;
}
