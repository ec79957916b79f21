#pragma once
#include <QString>

class Db;
class QSqlQuery;

// The access grouping (AccessGrupTipi, Access_Kapi_Yetkileri.GrupTipi, break tracking):
// 1 accounting group, 2 company, 3 department, 4 section, 5..7 other codes 1..3.
// Table and column names come only from this fixed table, never from outside input.
struct AccessGrupTuru {
    int tip;
    const char* tablo;         // group table (lower case, as created)
    const char* adSutunu;      // its name column
    const char* personelSutunu;// personnel column holding the group id
    const char* etiket;        // label of the movements monitor's person panel
};

// The entry of a grouping; nullptr for values outside 1..7.
const AccessGrupTuru* AccessGrupTuruBul(int tip);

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
