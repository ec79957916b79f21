// Processing of staged rows: rows per second of the fast form for 100,000 rows of which 5% fail,
// of the statement-per-row form (on a smaller set), and the time of one INSERT ... SELECT that
// writes the same passes, with the ratio. The pass table holds EARLIER passes of the year before
// (default 300,000) in both runs: a site's pass table is never empty, and an empty MyISAM table
// takes a bulk load at a cost no site sees (its keys are built by sorting at the end).
#include "../CpuZamani.h"
#include "TestDatabase.h"
#include "TransferIsleme.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kKisi = 5000;
constexpr int kCihaz = 10;

bool kur(Db& db) {
    QString e;
    bool ok = db.run(QStringLiteral("insert into access_kapi_gruplari (id, KapiAdi) values (1, 'A'), (2, 'B')"), {}, &e);
    QString cihaz;
    for (int c = 1; c <= kCihaz; ++c) cihaz += QStringLiteral("%1(%2, %3)").arg(c > 1 ? "," : "").arg(c).arg(1 + c % 2);
    ok = ok && db.run(QStringLiteral("insert into access_cihazlar (CihazNo, KapiGrupID) values ") + cihaz, {}, &e);
    QString kisi;
    for (int p = 1; p <= kKisi; ++p) kisi += QStringLiteral("%1(%2, '%3')").arg(p > 1 ? "," : "").arg(p).arg(p, 6, 10, QLatin1Char('0'));
    ok = ok && db.run(QStringLiteral("insert into personel (id, KartNo) values ") + kisi, {}, &e);
    if (!ok) std::fprintf(stderr, "setup: %s\n", qPrintable(e));
    return ok;
}

// Passes of 2025 (the staged rows are of 2026): the run reads none of them as duplicates.
bool oncekiGecisler(Db& db, int n) {
    QString e;
    const bool ok = n <= 0 || db.run(QStringLiteral(
        "insert into access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, CihazID, KapiID, Mesaj, "
        "GirisCikisDurum, GecisTip) select 1 + seq % %1, '2025-01-01' + interval (seq div %1) % 365 day, "
        "sec_to_time(21600 + (seq * 7) % 50000), 0, 1, 1 + seq % %2, 1, 1, 1 + seq % 2, 1 from seq_0_to_%3")
                                                 .arg(kKisi).arg(kCihaz).arg(n - 1), {}, &e);
    if (!ok) std::fprintf(stderr, "earlier passes: %s\n", qPrintable(e));
    return ok;
}

// n rows, every 20th one failing (unknown card, unknown terminal, bad date, bad time in turn).
bool sahnele(Db& db, int n) {
    QString e;
    for (int bas = 0; bas < n; bas += 2000) {
        QString sql = QStringLiteral("insert into access_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) values ");
        for (int i = bas; i < qMin(n, bas + 2000); ++i) {
            const int kisi = 1 + i % kKisi;
            QString kart = QStringLiteral("%1").arg(kisi, 6, 10, QLatin1Char('0'));
            QString tarih = QStringLiteral("2026/%1/%2").arg(1 + (i / 50000) % 12, 2, 10, QLatin1Char('0')).arg(1 + (i / kKisi) % 28, 2, 10, QLatin1Char('0'));
            QString saat = QStringLiteral("%1:%2:00").arg(6 + (i / 997) % 14, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
            QString cihaz = QString::number(1 + i % kCihaz);
            if (i % 20 == 19) {
                switch ((i / 20) % 4) {
                case 0: kart = QStringLiteral("X%1").arg(i); break;
                case 1: cihaz = QStringLiteral("99"); break;
                case 2: tarih = QStringLiteral("2026-01-01"); break;
                case 3: saat = QStringLiteral("25:00"); break;
                }
            }
            sql += QStringLiteral("%1('%2','%3','%4','%5','%6','0',0)")
                       .arg(i > bas ? "," : "")
                       .arg(kart, tarih, saat, cihaz, QString::number(1 + i % 2));
        }
        if (!db.run(sql, {}, &e)) {
            std::fprintf(stderr, "staging: %s\n", qPrintable(e));
            return false;
        }
    }
    return true;
}

double isle(Db& db, IslemeBicimi bicim, TransferSayaclari& s, bool asamalar = false) {
    TransferGozlemci g;
    if (asamalar) g.asama = [](const char* ad, double ms) { std::printf("  %-50s %7.0f ms\n", ad, ms); };
    QElapsedTimer t;
    t.start();
    QString e;
    if (!TransferIsle(db, s, bicim, g, &e)) std::fprintf(stderr, "run: %s\n", qPrintable(e));
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int nRef = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int nOnceki = argc > 3 ? std::atoi(argv[3]) : 300000;
    // "fixed": access_transfer in MyISAM's fixed row format, to see what its deletions cost then.
    const bool sabitSatirlar = argc > 4 && qstrcmp(argv[4], "fixed") == 0;
    std::printf("pass table holding %d earlier passes%s\n", nOnceki,
                sabitSatirlar ? "; access_transfer in fixed row format" : "");

    TestDatabase hizli(TestDatabase::SharedTablesUpgraded);
    if (!hizli.ok() || !kur(hizli.db()) || !oncekiGecisler(hizli.db(), nOnceki) ||
        (sabitSatirlar && !hizli.db().run(QStringLiteral("alter table access_transfer row_format=fixed"))) ||
        !sahnele(hizli.db(), n)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(hizli.error()));
        return 1;
    }
    TransferSayaclari s;
    const qint64 sunucu = sunucuPid(hizli.db());
    std::printf("fast form, stages:\n");
    CpuZamani once = cpuSimdi(sunucu);
    const double th = isle(hizli.db(), IslemeBicimi::Hizli, s, true);
    const CpuZamani hizliCpu = cpuSimdi(sunucu) - once;
    std::printf("fast form:        %d rows (%d marked) in %.2f s = %.0f rows/s; CPU s: this process %.2f, server %.2f\n",
                s.islenen, s.hatali, th, s.islenen / th, hizliCpu.istemci, hizliCpu.sunucu);
    TransferSayaclari s2;
    const double th2 = isle(hizli.db(), IslemeBicimi::Hizli, s2);
    std::printf("fast form again:  %d rows left staged, taken up in %.2f s\n", s2.islenen, th2);

    TestDatabase ref(TestDatabase::SharedTablesUpgraded);
    if (!ref.ok() || !kur(ref.db()) || !sahnele(ref.db(), nRef)) return 1;
    TransferSayaclari sr;
    const double tr = isle(ref.db(), IslemeBicimi::SatirSatir, sr);
    std::printf("statement per row: %d rows in %.2f s = %.0f rows/s\n", sr.islenen, tr, sr.islenen / tr);

    // The same passes by one INSERT ... SELECT over the same staged rows (no checks, no deletes).
    TestDatabase tek(TestDatabase::SharedTablesUpgraded);
    if (!tek.ok() || !kur(tek.db()) || !oncekiGecisler(tek.db(), nOnceki) || !sahnele(tek.db(), n)) return 1;
    QElapsedTimer t;
    t.start();
    once = cpuSimdi(sunucuPid(tek.db()));
    QString e;
    const bool ok = tek.db().run(QStringLiteral(
        "insert into access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, CihazID, KapiID, Mesaj, "
        "GirisCikisDurum, GecisTip) select p.id, str_to_date(t.Tarih, '%Y/%m/%d'), concat(left(t.Saat, 5), ':00'), 0, 1, "
        "c.CihazNo, c.KapiGrupID, 1, if(t.GCDurum='0', 2, 1), 1 from access_transfer t "
        "join personel p on p.KartNo=t.KartNo join access_cihazlar c on c.CihazNo=t.CihazNo "
        "where t.Tarih like '____/__/__' and left(t.Saat, 2) < '24'"), {}, &e);
    const double ts = double(t.nsecsElapsed()) / 1e9;
    const CpuZamani tekCpu = cpuSimdi(sunucuPid(tek.db())) - once;
    if (!ok) std::fprintf(stderr, "insert select: %s\n", qPrintable(e));
    const QVariant yazilan = tek.db().scalar(QStringLiteral("select count(*) from access_hareketler where Tarih>='2026-01-01'"));
    std::printf("one INSERT ... SELECT: %d passes in %.2f s (server CPU %.2f s); fast form / INSERT ... SELECT = %.1f "
                "(goal 1.5); by CPU (both sides) = %.1f\n",
                yazilan.toInt(), ts, tekCpu.sunucu, th / ts,
                (hizliCpu.istemci + hizliCpu.sunucu) / qMax(0.001, tekCpu.istemci + tekCpu.sunucu));
    std::printf("fast form / statement per row (rows/s) = %.1f\n", (s.islenen / th) / (sr.islenen / tr));
    return 0;
}
