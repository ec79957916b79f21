/*
 * Keeps the delivery progress of each row in zamanlanmis_rapor_teslim and lets one process at a
 * time claim a row. hazirla creates the table once. talepEt takes a timed claim under an owner
 * string from yeniSahip and returns the stored Durum; the holder delivers, then birak writes the
 * updated Durum and frees the claim. A claim that is never released runs out after
 * TalepSuresiDakika minutes, so another process may take it, and SonrakiDeneme holds back any
 * claim until its retry time.
 */
#include "TeslimDurumu.h"

#include "Db.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace TeslimDurumu {
namespace {
// Served ids are stored as text: {3, 7} becomes "3;7", and an empty list becomes an empty string.
QString listeMetni(const QList<int>& l) {
    QStringList p;
    for (int k : l) p << QString::number(k);
    return p.join(QLatin1Char(';'));
}

QList<int> listeOku(const QString& metin) {
    QList<int> l;
    // Parts that are not numbers are skipped, so "3;x;7" reads as 3 and 7.
    for (const QString& p : metin.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int k = p.toInt(&ok);
        if (ok) l << k;
    }
    return l;
}

bool oku(const Db& db, int id, Durum* d, QString* sahip, QDateTime* sahipBitis, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral("select Gun, Sunulanlar, Deneme, SonrakiDeneme, Sahip, SahipBitis from "
                                "zamanlanmis_rapor_teslim where RaporID=?"),
                 {id}, hata))
        return false;
    *d = Durum();
    // Durum was reset just above, so a row that does not exist yet gives a default state and still
    // counts as success.
    if (!q.next()) return true;
    d->gun = q.value(0).toDate();
    d->sunulanlar = listeOku(q.value(1).toString());
    d->deneme = q.value(2).toInt();
    d->sonrakiDeneme = q.value(3).toDateTime();
    if (sahip) *sahip = q.value(4).toString();
    if (sahipBitis) *sahipBitis = q.value(5).toDateTime();
    return true;
}
} // namespace

bool hazirla(const Db& db, QString* hata) {
    // Looked up first: a DDL statement in every pass would stall a cluster for nothing.
    const QVariant var = db.scalar(QStringLiteral("select count(*) from information_schema.TABLES where "
                                                  "TABLE_SCHEMA=database() and TABLE_NAME='zamanlanmis_rapor_teslim'"),
                                   {}, hata);
    if (var.toInt() > 0) return true;
    const QString motor = db.scalar(QStringLiteral("select ENGINE from information_schema.TABLES where "
                                                   "TABLE_SCHEMA=database() and TABLE_NAME='zamanlanmis_raporlar'"))
                              .toString();
    // The engine comes from the server's own list; anything else falls back to the default.
    const bool bilinen = motor.compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) == 0 ||
                         motor.compare(QLatin1String("MyISAM"), Qt::CaseInsensitive) == 0;
    // The new table takes the engine of zamanlanmis_raporlar when that is InnoDB or MyISAM; an
    // empty or other answer leaves the clause out and the server default applies.
    return db.run(QStringLiteral("create table if not exists zamanlanmis_rapor_teslim ("
                                 " RaporID int(11) NOT NULL,"
                                 " Gun date default NULL,"
                                 " Sunulanlar text,"
                                 " Sahip varchar(128) default NULL,"
                                 " SahipBitis datetime default NULL,"
                                 " Deneme int(11) NOT NULL default '0',"
                                 " SonrakiDeneme datetime default NULL,"
                                 " PRIMARY KEY (RaporID)"
                                 ")") +
                      (bilinen ? QStringLiteral(" ENGINE=") + motor : QString()),
                  {}, hata);
}

Talep talepEt(const Db& db, int id, const QString& sahip, const QDateTime& simdi, Durum* durum, QString* hata) {
    // insert ignore makes sure the row exists without disturbing one that is already there, so the
    // update below always has a row to claim.
    if (!db.run(QStringLiteral("insert ignore into zamanlanmis_rapor_teslim (RaporID) values (?)"), {id}, hata))
        return Talep::Hata;
    QSqlQuery q = db.query();
    // The claim succeeds only when nobody holds the row or the current claim has run out, and any
    // retry time has passed; the new claim lasts TalepSuresiDakika minutes from simdi.
    if (!db.exec(q,
                 QStringLiteral("update zamanlanmis_rapor_teslim set Sahip=?, SahipBitis=? where RaporID=? and "
                                "(Sahip is null or SahipBitis<?) and (SonrakiDeneme is null or SonrakiDeneme<=?)"),
                 {sahip, simdi.addSecs(60 * TalepSuresiDakika), id, simdi, simdi}, hata))
        return Talep::Hata;
    // One changed row means this update took the claim; the state is read back either way, so the
    // caller sees the stored progress.
    const bool alindi = q.numRowsAffected() == 1;
    QString tutan;
    QDateTime tutanBitis;
    if (!oku(db, id, durum, &tutan, &tutanBitis, hata)) return Talep::Hata;
    // The result follows the owner read back from the row, not just the count of changed rows.
    if (alindi) return tutan == sahip ? Talep::Alindi : Talep::Baskasinda;
    // When the claim was not taken and a retry time is still ahead, the row is waiting for that
    // retry; otherwise another owner holds it.
    if (durum->sonrakiDeneme.isValid() && durum->sonrakiDeneme > simdi) return Talep::Bekliyor;
    return Talep::Baskasinda;
}

bool birak(const Db& db, int id, const QString& sahip, const Durum& d, QString* hata) {
    // Matching on Sahip stops an owner whose claim was taken over after it ran out from
    // overwriting the new holder's state. Invalid dates are bound as typed nulls and stored as
    // NULL.
    return db.run(QStringLiteral("update zamanlanmis_rapor_teslim set Sahip=NULL, SahipBitis=NULL, Gun=?, "
                                 "Sunulanlar=?, Deneme=?, SonrakiDeneme=? where RaporID=? and Sahip=?"),
                  {d.gun.isValid() ? QVariant(d.gun) : QVariant(QMetaType(QMetaType::QDate)), listeMetni(d.sunulanlar),
                   d.deneme,
                   d.sonrakiDeneme.isValid() ? QVariant(d.sonrakiDeneme) : QVariant(QMetaType(QMetaType::QDateTime)),
                   id, sahip},
                  hata);
}

bool halaBekliyor(const Db& db, int id, const QDate& gun, QString* hata) {
    const QVariant n = db.scalar(
        QStringLiteral("select count(*) from zamanlanmis_raporlar where id=? and GonderimTarihi<?"), {id, gun}, hata);
    return n.toInt() > 0;
}

QString yeniSahip() {
    // Built from the host name, the process id and 12 characters of a fresh UUID, so two processes
    // on one host, or a restarted process that gets the same pid, have different owners.
    return QStringLiteral("%1:%2:%3")
        .arg(QHostInfo::localHostName())
        .arg(QCoreApplication::applicationPid())
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
}

} // namespace TeslimDurumu
