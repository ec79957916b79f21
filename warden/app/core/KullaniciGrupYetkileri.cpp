/*
 * Reads and stores a user's per-group levels for the users screen, in kullanicigrupyetkileri, and
 * sets the user's grouping type in kullanicilar. The grid is filled by GrupYetkiSatirlariniOku,
 * and each edited row is written back by GrupYetkisiniKaydet, which inserts or updates depending
 * on whether the row already has an id. Each change takes an IslemKaydi trace before the statement
 * and saves it only after the statement succeeds. MukerrerGrupYetkileriniSil removes duplicate
 * assignments. The two caption helpers map grouping values 1..7 to texts, using the other-code
 * titles for 4..6.
 */
#include "KullaniciGrupYetkileri.h"

#include "Db.h"
#include "IslemKaydi.h"
#include "GrupYetkileri.h"

#include <QSqlQuery>

bool GruplamaTipiniYaz(const Db& db, int kullaniciId, int tip, QString* hata) {
    // The trace is taken before the update so it sees the row as it was. kaydet is reached only
    // when the update succeeded.
    IslemKaydi::Iz iz = IslemKaydi::satirIzi(db, QStringLiteral("kullanicilar"), kullaniciId);
    if (!db.run(QStringLiteral("update kullanicilar set YetkiGruplamaTipi=? where id=?"), {tip, kullaniciId}, hata))
        return false;
    iz.kaydet();
    return true;
}

bool GrupYetkiSatirlariniOku(const Db& db, int kullaniciId, int tip, QList<GrupYetkiSatiri>* satirlar,
                             QString* hata) {
    // Cleared first, so on a failed query the caller gets an empty list rather than stale rows.
    satirlar->clear();
    const GruplamaTipi* g = gruplamaTipi(tip);
    if (!g) g = gruplamaTipi(1);
    // The left join keeps every group of the grouping even when the user has no assignment; such
    // rows read a null IslemId, which toInt turns into 0. group by d.id collapses duplicate
    // assignments to one row per group.
    const QString sql =
        QStringLiteral("select d.id as id, d.%1 as Adi, kullanicigrupyetkileri.id as IslemId, "
                       "kullanicigrupyetkileri.KullaniciId, kullanicigrupyetkileri.GrupTipi, "
                       "kullanicigrupyetkileri.YetkiID from %2 as d left join kullanicigrupyetkileri on "
                       "((kullanicigrupyetkileri.KullaniciID=?) and (kullanicigrupyetkileri.GrupTipi=?) and "
                       "(kullanicigrupyetkileri.GrupID=d.id)) group by d.id order by d.id")
            .arg(QLatin1String(g->adKolonu), QLatin1String(g->tablo));
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, {kullaniciId, tip}, hata)) return false;
    while (q.next()) {
        GrupYetkiSatiri s;
        // id and grupId both hold the group's id, since each grid row is one group.
        s.id = s.grupId = q.value(0).toInt();
        // The name is cut to 30 characters.
        s.aciklama = q.value(1).toString().left(30);
        s.kullaniciGrupId = q.value(2).toInt();
        s.kullaniciId = q.value(3).toInt();
        s.grupTipi = q.value(4).toInt();
        s.yetkiId = q.value(5).toInt();
        *satirlar << s;
    }
    return true;
}

bool GrupYetkisiniKaydet(const Db& db, int kullaniciId, int tip, GrupYetkiSatiri* s, QString* hata) {
    // A row without an assignment, with id below 1, gets a new-row trace; an existing one gets a
    // trace of its current row.
    IslemKaydi::Iz iz = s->kullaniciGrupId < 1 ? IslemKaydi::yeniSatirIzi(db, QStringLiteral("kullanicigrupyetkileri"))
                                               : IslemKaydi::satirIzi(db, QStringLiteral("kullanicigrupyetkileri"),
                                                                      s->kullaniciGrupId);
    if (s->kullaniciGrupId < 1) {
        QSqlQuery q = db.query();
        if (!db.exec(
                q,
                QStringLiteral("insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) "
                               "values (?, ?, ?, ?)"),
                {kullaniciId, tip, s->grupId, s->yetkiId}, hata))
            return false;
        // kullaniciId and grupTipi are filled in too, so the row now matches what a fresh read
        // would return.
        s->kullaniciGrupId = q.lastInsertId().toInt();
        s->kullaniciId = kullaniciId;
        s->grupTipi = tip;
        // The insert trace is given the new id so the record points at the created row.
        iz.kaydet({s->kullaniciGrupId});
        return true;
    }
    if (!db.run(QStringLiteral("update kullanicigrupyetkileri set YetkiID=? where id=?"), {s->yetkiId, s->kullaniciGrupId},
                hata))
        return false;
    iz.kaydet();
    return true;
}

int MukerrerGrupYetkileriniSil(const Db& db, QString* hata) {
    QSqlQuery q = db.query();
    // Counts assignments per user, grouping and group; only counts above 1 lead to deletes.
    if (!db.exec(q,
                 QStringLiteral("select KullaniciId, GrupTipi, GrupID, count(GrupID) as Toplam from "
                                "kullanicigrupyetkileri group by KullaniciID, GrupTipi, GrupId"),
                 {}, hata))
        return -1;
    int silinen = 0;
    while (q.next()) {
        // For user 4, type 2, group 9 with ids 11, 15 and 20, the count is 3. The query below
        // returns them by id, keeps 11 and deletes 15 and 20, adding 2 to silinen.
        if (q.value(3).toInt() <= 1) continue;
        QSqlQuery d = db.query();
        if (!db.exec(
                d,
                QStringLiteral("select id from kullanicigrupyetkileri where (KullaniciID=?) and (GrupTipi=?) "
                               "and (GrupID=?) order by id"),
                {q.value(0), q.value(1), q.value(2)}, hata))
            return -1;
        // The first row by id is the oldest and is skipped; every later one is deleted.
        bool ilk = true;
        while (d.next()) {
            if (ilk) {
                ilk = false;
                continue;
            }
            // Traced per deleted row, before the delete, so the record holds the removed values.
            IslemKaydi::Iz iz = IslemKaydi::satirIzi(db, QStringLiteral("kullanicigrupyetkileri"), d.value(0));
            if (!db.run(QStringLiteral("delete from kullanicigrupyetkileri where id=?"), {d.value(0)}, hata))
                return -1;
            iz.kaydet();
            ++silinen;
        }
    }
    // The total over all duplicate groups; -1 is returned as soon as any statement fails.
    return silinen;
}

QString grupKolonBasligi(int tip, const QStringList& b) {
    switch (tip) {
    case 1:
        return QStringLiteral("Şirket");
    case 2:
        return QStringLiteral("Departman");
    case 3:
        return QStringLiteral("Bölüm");
    case 4:
    case 5:
    case 6:
        // Types 4..6 take the other-code titles 0..2; a shorter list gives an empty string from
        // value().
        return b.value(tip - 4);
    default:
        return {};
    }
}

QStringList gruplamaSecenekleri(const QStringList& b) {
    // Item index i stands for grouping value i+1. Items 4..6 use the other-code titles, so an
    // empty title gives " Bazında".
    return {QStringLiteral("Şirket/Kurum Bazında"),  QStringLiteral("Departman Bazında"),
            QStringLiteral("Bölüm Bazında"),         b.value(0) + QStringLiteral(" Bazında"),
            b.value(1) + QStringLiteral(" Bazında"), b.value(2) + QStringLiteral(" Bazında"),
            QStringLiteral("Hesap Grubu Bazında")};
}
