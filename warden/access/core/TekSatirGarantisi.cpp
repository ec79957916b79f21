/*
 * Makes sure each listed item has one rights row for a given grouping and group before the listing
 * is shown. Each public function passes a Kural of SQL texts to garantile. garantile counts the
 * rows of each item through a left join and inserts a row for any item that has none. For counts
 * inside the rule's range it calls fazlalariSil, which keeps only the lowest id. Statements run
 * one at a time, so rows written before a failing statement stay.
 */
#include "TekSatirGarantisi.h"

#include "Db.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// One listing: which items exist, how many rights rows each has, and how to add or reduce them.
struct Kural {
    const char* sayim;     // item key, toplam; binds: tip, grup
    const char* ekle;      // binds: key, grup, tip
    const char* satirlar;  // ids of one item's rows, oldest first; binds: key, tip, grup
    const char* sil;       // binds: id
    int azaltEnAz;         // counts in [azaltEnAz, azaltEnCok] are reduced to one row
    int azaltEnCok;
};

// The ids come back ordered by id, so the first one skipped is the oldest row; every later id is
// deleted, and the loop stops at the first failed delete with hata set.
bool fazlalariSil(const Db& db, const Kural& k, const QVariant& anahtar, int tip, int grup, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QString::fromLatin1(k.satirlar), {anahtar, tip, grup}, hata)) return false;
    bool ilk = true;
    while (q.next()) {
        if (ilk) {
            ilk = false;
            continue;
        }
        if (!db.run(QString::fromLatin1(k.sil), {q.value(0)}, hata)) return false;
    }
    return true;
}

// Example with the terminal rule, whose range is [2,2]: a count of 0 inserts one row, a count of 2
// deletes the newer row, and a count of 3 changes nothing.
bool garantile(const Db& db, const Kural& k, int tip, int grup, QString* hata) {
    QSqlQuery sayim = db.query();
    if (!db.exec(sayim, QString::fromLatin1(k.sayim), {tip, grup}, hata)) return false;
    while (sayim.next()) {
        const QVariant anahtar = sayim.value(0);
        const int toplam = sayim.value(1).toInt();
        // Because of the left join, an item with no matching rows still appears, with a count of
        // 0, so every item in the item table is visited.
        if (toplam == 0) {
            // The insert's placeholders take the group before the type, while the count takes the
            // type first, which is why the bind order here differs from the one above.
            if (!db.run(QString::fromLatin1(k.ekle), {anahtar, grup, tip}, hata)) return false;
        } else if (toplam >= k.azaltEnAz && toplam <= k.azaltEnCok) {
            if (!fazlalariSil(db, k, anahtar, tip, grup, hata)) return false;
        }
    }
    return true;
}

// count(distinct y.id) ignores the null y.id of an unmatched join row, so a terminal without rows
// counts 0, not 1.
const Kural kTerminalKurali{
    "Select ac.CihazNo, count(distinct y.id) as toplam from access_cihazlar as ac "
    "left join access_kapi_yetkileri as y on (ac.CihazNo=y.CihazNo) and (y.GrupTipi=?) and (y.GrupID=?) "
    "Group by ac.CihazNo order by ac.CihazNo",
    "Insert Into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, ParmakYetki, KartYetki, SifreYetki) "
    "values (?, 0, ?, ?, 1, 1, 1)",
    "Select id from access_kapi_yetkileri where (CihazNo=?) and (GrupTipi=?) and (GrupID=?) order by id",
    "Delete from access_kapi_yetkileri where id=?",
    2, 2};

// count(y.KapiID) skips the null of an unmatched join, giving 0 for a door group with no rows; the
// range 2–10 reduces more than the terminal rule does.
const Kural kMolaKapiKurali{
    "Select k.id, count(y.KapiID) as toplam from access_kapi_gruplari as k "
    "left join mola_kapi_yetkileri as y on (k.id=y.KapiID) and (y.GrupTipi=?) and (y.GrupID=?) "
    "Group by k.id order by k.id",
    "Insert Into mola_kapi_yetkileri (KapiID, TamYetkili, GrupID, GrupTipi) values (?, 0, ?, ?)",
    "Select id from mola_kapi_yetkileri where (KapiID=?) and (GrupTipi=?) and (GrupID=?) order by id",
    "Delete from mola_kapi_yetkileri where id=?",
    2, 10};

} // namespace

bool TerminalYetkileriniHazirla(const Db& db, int accessGrupTipi, int grupId, QString* hata) {
    return garantile(db, kTerminalKurali, accessGrupTipi, grupId, hata);
}

QString TerminalYetkileriSorgusu() {
    return QStringLiteral(
        "Select * from access_kapi_yetkileri where (GrupTipi=?) and (GrupID=?) order by CihazNo");
}

bool MolaKapiYetkileriniHazirla(const Db& db, int molaGrupTipi, int grupId, QString* hata) {
    return garantile(db, kMolaKapiKurali, molaGrupTipi, grupId, hata);
}

QString MolaKapiYetkileriSorgusu() {
    return QStringLiteral("Select * from mola_kapi_yetkileri where (GrupTipi=?) and (GrupID=?) order by KapiID");
}
