/*
 * Supplies the column values of a movement entered by hand, and the statement that empties the
 * movement log.
 */
#include "ElleHareket.h"

#include "Db.h"

QHash<QString, QVariant> ElleHareketDegerleri(int personelId, const QDateTime& simdi) {
    return {{QStringLiteral("PersonelID"), personelId},
            {QStringLiteral("ElleGiris"), 1},
            {QStringLiteral("Tarih"), simdi.date()},
            {QStringLiteral("Saat"), simdi.time().toString(QStringLiteral("HH:mm:00"))}};
}

bool HareketLoglariniTemizle(const Db& db, QString* hata) {
    // truncate removes every row of access_hareket_logs, with no condition and no per-user limit.
    return db.run(QStringLiteral("truncate access_hareket_logs"), {}, hata);
}
