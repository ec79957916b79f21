// "İçeridekiler" on a large day: PERSONS persons (default 5,000), PASSES passes today (default
// 200,000) through 4 door groups, 40 visitors, and HISTORY passes of the 60 days before (default
// 1,000,000: the list must not read the site's past); the list of every area built RUNS times
// (default 20): median, 90th percentile and slowest, in milliseconds, with the number of rows listed.
#include "Iceridekiler.h"
#include "IzinliPersonel.h"
#include "MusterGunu.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int kisi = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int gecis = argc > 2 ? std::atoi(argv[2]) : 200000;
    const int tur = argc > 3 ? std::atoi(argv[3]) : 20;
    const int gecmis = argc > 4 ? std::atoi(argv[4]) : 1000000;
    TestDatabase tdb(TestDatabase::SharedTablesUpgraded);
    if (!tdb.ok()) {
        std::fprintf(stderr, "setup: %s\n", qPrintable(tdb.error()));
        return 1;
    }
    Db& db = tdb.db();
    const QDate bugun = QDate::currentDate();
    QString e;
    if (!musterGunuKur(db, bugun, kisi, gecis, gecmis)) return 1;
    const int n = db.scalar(QStringLiteral("select count(*) from access_hareketler where Tarih=?"), {bugun.toString(Qt::ISODate)}).toInt();

    Iceridekiler::Secenek s;
    s.simdi = QDateTime(bugun, QTime(23, 59, 59));
    std::vector<double> sureler;
    int satir = 0;
    for (int i = 0; i < tur; ++i) {
        QList<Iceridekiler::Kisi> l;
        QElapsedTimer t;
        t.start();
        if (!Iceridekiler::listele(db, PersonelErisimi::tumu(), s, &l, &e)) {
            std::fprintf(stderr, "list: %s\n", qPrintable(e));
            return 1;
        }
        sureler.push_back(double(t.nsecsElapsed()) / 1e6);
        satir = int(l.size());
    }
    std::sort(sureler.begin(), sureler.end());
    const auto yuzde = [&](double p) { return sureler[std::min(sureler.size() - 1, size_t(p * double(sureler.size())))]; };
    std::printf("muster list: %d persons, %d passes today, %d runs: %d rows listed; median %.0f ms, p90 %.0f ms, "
                "slowest %.0f ms (target 500 ms); %d passes before today\n",
                kisi, n, tur, satir, yuzde(0.5), yuzde(0.9), sureler.back(), gecmis);
    return 0;
}
