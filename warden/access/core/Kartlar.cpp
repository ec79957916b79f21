/*
 * Picks the id for a new visitor card and opens the card pool for the card choice.
 */
#include "Kartlar.h"

#include "Db.h"

#include <QSqlQuery>
#include <QVariant>

// Expects ascending ids and walks up from 1 until it finds a gap. {1,2,4} gives 3, {2,3} gives 1,
// an empty list gives 1, and duplicates such as {1,1,2} give 3.
int EnKucukBosKartId(const QList<int>& artanIdler) {
    int aday = 1;
    for (int id : artanIdler) {
        if (id > aday) break;
        if (id == aday) aday = id + 1;
    }
    return aday;
}

int YeniKartId(const Db& db, QString* hata) {
    QSqlQuery q = db.query();
    // -1 marks a failed read, since a chosen id is never below 1.
    if (!db.exec(q, QStringLiteral("select id from kartlar order by id"), {}, hata)) return -1;
    QList<int> idler;
    while (q.next()) idler << q.value(0).toInt();
    return EnKucukBosKartId(idler);
}

bool KartListesiAc(const Db& db, QSqlQuery& q, QString* hata) {
    q = db.query();
    return db.exec(q, QStringLiteral("select id, KartNo, Durum from kartlar order by id"), {}, hata);
}
