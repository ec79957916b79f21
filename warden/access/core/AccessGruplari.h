#pragma once
#include <QString>

class Db;
class QSqlQuery;

// Group lists of the access grouping (AccessGrupTipi, Access_Kapi_Yetkileri.GrupTipi, break
// tracking), whose tables and columns come from GrupTurleri::accessTipi.

// Group list of the authorization screen, ordered by id ("Kod", "Adı"). Values outside 1..7
// list the departments.
QString YetkiGrupListesiSorgusu(int accessGrupTipi);
// Group list of the break tracking screen, ordered by name. Values outside 1..7 keep the
// department list ordered by id.
QString MolaGrupListesiSorgusu(int molaGrupTipi);
// Runs it into q (for the read-only group grid).
bool MolaGrupListesiAc(const Db& db, int molaGrupTipi, QSqlQuery& q, QString* hata = nullptr);
// Whether a group list of this grouping can be edited in place: the accounting groups are
// listed under a renamed column, so their list is read-only (renames go through the
// definitions of the attendance program).
bool GrupListesiDuzenlenebilir(int accessGrupTipi);
