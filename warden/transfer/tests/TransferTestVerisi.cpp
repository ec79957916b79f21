/*
 * Builds and reads back fixture data for the transfer tests. kur inserts door groups, terminals
 * and persons in a fixed order. sahnele stages one access_transfer row with NedenKodu '0' and
 * HataNo 0. satirlar turns any query result into one pipe-joined text line per row, so tests
 * compare plain string lists; gecisler and bekleyenler are fixed-column, id-ordered calls to it.
 */
#include "TransferTestVerisi.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace TransferTestVerisi {

bool kur(const Db& db, QString* hata) {
    const QStringList sql = {
        QStringLiteral("insert into access_kapi_gruplari (id, KapiAdi) values (1, 'Ana Kapı'), (2, 'Depo')"),
        QStringLiteral("insert into access_cihazlar (CihazNo, Adi, KapiGrupID, GirisCikisDurum) values "
                       "(1, 'Giriş', 1, 0), (2, 'Depo', 2, 0), (3, 'Eski', 99, 0)"),
        QStringLiteral("insert into personel (id, KartNo, KartNo2, Adi) values (1, '12345', NULL, 'Ali'), "
                       "(2, NULL, '0067890', 'Ayşe'), (3, 'A1234', NULL, 'Can'), (4, '123456789012', NULL, 'Deniz'), "
                       "(5, '000042', NULL, 'Ece'), (6, '5', NULL, 'Fatma')"),
    };
    // Statements run in order and the first failure returns false, with the error left in hata;
    // later statements are then not run.
    for (const QString& s : sql)
        if (!db.run(s, {}, hata)) return false;
    return true;
}

bool sahnele(const Db& db, const QString& kart, const QString& tarih, const QString& saat, const QString& cihaz,
             const QString& gc) {
    return db.run(QStringLiteral("insert into access_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) "
                                 "values (?, ?, ?, ?, ?, '0', 0)"),
                  {kart, tarih, saat, cihaz, gc});
}

QStringList satirlar(const Db& db, const QString& sql) {
    QStringList out;
    QSqlQuery q = db.query();
    // A failed query yields one line naming the SQL rather than an empty list, so a comparison
    // with the expected rows fails and shows which query broke.
    if (!db.exec(q, sql)) return {QStringLiteral("query failed: ") + sql};
    while (q.next()) {
        QStringList r;
        // A NULL column is written as the word NULL so it differs from an empty string; a row of
        // 1, NULL and '5' becomes "1|NULL|5".
        for (int i = 0; i < q.record().count(); ++i) r << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        out << r.join(QLatin1Char('|'));
    }
    return out;
}

QStringList gecisler(const Db& db) {
    return satirlar(db, QStringLiteral("select id, PersonelID, Tarih, Saat, ElleGiris, GirisIzin, CihazID, KapiID, Mesaj, "
                                       "GirisCikisDurum, GecisTip from access_hareketler order by id"));
}

QStringList bekleyenler(const Db& db) {
    return satirlar(db, QStringLiteral("select id, KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo "
                                       "from access_transfer order by id"));
}

} // namespace TransferTestVerisi
