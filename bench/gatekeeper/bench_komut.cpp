// One statement of the decision run again and again with new values: Qt's prepared query against
// the client library's statement (IstemciKomutu, what the decision uses), on the same connection
// and the same rows. The person lookup by card and the log line's insert; microseconds per run.
//
//   bench_komut [RUNS]      (bench/gatekeeper/run runs it with a private database)
#include "GecisSorgulari.h"
#include "TestDatabase.h"
#include "core/IstemciKomutu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <functional>

namespace {
double mikrosaniye(int adet, const std::function<void(int)>& f) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < adet; ++i) f(i);
    return double(t.nsecsElapsed()) / 1e3 / adet;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int adet = argc > 1 ? std::max(100, std::atoi(argv[1])) : 5000;
    TestDatabase tdb(TestDatabase::SharedTablesUpgraded);
    Db& db = tdb.db();
    db.run(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, GirisTarihi, Departman) "
                          "select seq, 'Kişi', concat('No ', seq), '2000-01-01', 5 from seq_100000_to_100499"));
    const QString kisi = GecisSorgulari::metin(GecisSorgulari::Personel, QStringLiteral("Departman"));
    const QString log = GecisSorgulari::metin(GecisSorgulari::LogYaz);
    const auto kart = [](int i) { return QString::number(100000 + i % 500); };
    const auto logDegerleri = [](const QString& tur, int i) {
        return QVariantList{QStringLiteral("100000"), QStringLiteral("Kişi"), QStringLiteral("2026-12-14"),
                            QStringLiteral("08:00:00"), 5, 1, 1, 1, 1, 2, tur + QString::number(i)};
    };

    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    q.prepare(kisi);
    const double qtOku = mikrosaniye(adet, [&](int i) {
        q.bindValue(0, kart(i));
        q.exec();
        while (q.next()) q.value(0);
        q.finish();
    });
    IstemciKomutu k(db, kisi);
    const double istemciOku = mikrosaniye(adet, [&](int i) { k.calistir({kart(i)}); });

    QSqlQuery w = db.query();
    w.prepare(log);
    const double qtYaz = mikrosaniye(adet, [&](int i) {
        const QVariantList d = logDegerleri(QStringLiteral("qt-"), i);
        for (int j = 0; j < d.size(); ++j) w.bindValue(j, d[j]);
        w.exec();
    });
    IstemciKomutu y(db, log);
    const double istemciYaz = mikrosaniye(adet, [&](int i) { y.calistir(logDegerleri(QStringLiteral("c-"), i)); });

    std::printf("Decision statements, %d runs each, µs per run: person lookup Qt %.1f, client library %.1f (x%.2f); "
                "log line insert Qt %.1f, client library %.1f (x%.2f)\n",
                adet, qtOku, istemciOku, istemciOku / qtOku, qtYaz, istemciYaz, istemciYaz / qtYaz);
    return 0;
}
