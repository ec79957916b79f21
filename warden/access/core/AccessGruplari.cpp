/*
 * Builds the SQL that lists the groups of an access grouping. The table and name column come from
 * GrupTurleri::accessTipi, and an unknown type falls back to the department list. The result
 * always has the columns id and Adi, whichever column holds the name. MolaGrupListesiAc runs the
 * break tracking variant into the caller's query.
 */
#include "AccessGruplari.h"

#include "Db.h"
#include "GrupTurleri.h"

#include <QSqlQuery>

namespace {
// The name column is renamed to Adi so every caller reads one column name. For example, a table x
// whose name column is GrupAdi, ordered by "ID", gives "Select id, GrupAdi as Adi from x Order by
// ID".
QString listeSorgusu(const GrupTuru& t, const char* siralama) {
    return QStringLiteral("Select id, %1 as Adi from %2 Order by %3")
        .arg(QString::fromLatin1(t.adKolonu), QString::fromLatin1(t.tablo), QString::fromLatin1(siralama));
}
} // namespace

QString YetkiGrupListesiSorgusu(int accessGrupTipi) {
    const GrupTuru* t = GrupTurleri::accessTipi(accessGrupTipi);
    if (!t) return QStringLiteral("select id, Adi from departmanlar Order By ID");
    return listeSorgusu(*t, "ID");
}

QString MolaGrupListesiSorgusu(int molaGrupTipi) {
    const GrupTuru* t = GrupTurleri::accessTipi(molaGrupTipi);
    if (!t) return QStringLiteral("select id, Adi from departmanlar Order By ID");
    return listeSorgusu(*t, t->adKolonu);
}

bool GrupListesiDuzenlenebilir(int accessGrupTipi) {
    // Only grouping 1 is read-only; every other value, unknown ones included, is editable.
    return accessGrupTipi != 1;
}

bool MolaGrupListesiAc(const Db& db, int molaGrupTipi, QSqlQuery& q, QString* hata) {
    // q is replaced by a fresh query of db before running, so any earlier result in q is dropped.
    q = db.query();
    return db.exec(q, MolaGrupListesiSorgusu(molaGrupTipi), {}, hata);
}
