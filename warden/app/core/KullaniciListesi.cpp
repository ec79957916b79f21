/*
 * Returns every program user as an id and name pair, sorted by name; when the query fails the list
 * is empty and the error goes to hata.
 */
#include "KullaniciListesi.h"

#include "Db.h"

QList<QPair<int, QString>> KullaniciListesi(const Db& db, QString* hata) {
    QList<QPair<int, QString>> liste;
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select id, Adi from kullanicilar order by Adi"), {}, hata)) return liste;
    while (q.next()) liste.append({q.value(0).toInt(), q.value(1).toString()});
    return liste;
}
