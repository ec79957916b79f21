/*
 * Serves the movements monitor. It finds the person of a card together with the group name of the
 * access grouping, builds the condition that limits the log to what the user may see, and reads
 * the newest log lines with their terminal and door names. HareketLogKosulu draws on
 * PersonelErisimi::personelKosulu at the HareketGor level, and SonHareketLoglari puts that
 * condition in its where clause. CevrimdisiKararMetni and HareketGrupEtiketi give the panel's
 * texts.
 */
#include "HareketKisi.h"

#include "GrupTurleri.h"
#include "Db.h"
#include "IzinliPersonel.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

bool HareketKisisiBul(const Db& db, int accessGrupTipi, const QString& kartNo, HareketKisisi& kisi, QString* hata) {
    if (hata) hata->clear();
    const GrupTuru* t = GrupTurleri::accessTipi(accessGrupTipi);
    // A known grouping reads its name column through a left join, so a person without a group
    // still comes back, with an empty name. An unknown grouping selects '' and joins nothing.
    const QString grup = t ? QStringLiteral("g.%1").arg(QString::fromLatin1(t->adKolonu)) : QStringLiteral("''");
    const QString join = t ? QStringLiteral(" left join %1 as g on p.%2=g.id")
                                 .arg(QString::fromLatin1(t->tablo), QString::fromLatin1(t->personelKolonu))
                           : QString();
    QSqlQuery q = db.query();
    const QString sql = QStringLiteral("select p.KartNo, p.Adi, p.Soyadi, p.GirisTarihi, p.CikisTarihi, p.Resim, "
                                       "%1 as GrupAdi from personel as p%2 where p.KartNo=?")
                            .arg(grup, join);
    // The card number is bound as a parameter; only the grouping's fixed table and column names
    // are pasted into the SQL.
    if (!db.exec(q, sql, {kartNo}, hata)) return false;
    // No row gives false with hata left cleared from the start, which tells a missing card apart
    // from a failed read.
    if (!q.next()) return false;
    // kisi is written only when a row is found; if several persons share the card, the first row
    // returned is used.
    kisi.kartNo = q.value(0).toString();
    kisi.adi = q.value(1).toString();
    kisi.soyadi = q.value(2).toString();
    kisi.girisTarihi = q.value(3).toDate();
    kisi.cikisTarihi = q.value(4).toDate();
    kisi.resim = q.value(5).toByteArray();
    kisi.grupAdi = q.value(6).toString();
    return true;
}

QString HareketGrupEtiketi(int accessGrupTipi) {
    // Groupings 2 to 4 have their own label; 1, 5 to 7 and unknown values all fall to "Grubu :".
    switch (accessGrupTipi) {
    case 2: return QStringLiteral("Kurumu :");
    case 3: return QStringLiteral("Departmanı :");
    case 4: return QStringLiteral("Bölümü :");
    default: return QStringLiteral("Grubu :");
    }
}

QString HareketLogKosulu(const PersonelErisimi& erisim, bool ziyaretciGor) {
    // Nothing to restrict: an all-groups user who may also see visitors sees every line.
    if (erisim.tumGruplar() && ziyaretciGor) return {};
    const QString kart = QStringLiteral("access_hareket_logs.KartNo");
    QStringList veya;
    // A person's line shows when that person is in a group whose HareketGor is 1. For an
    // all-groups user without the visitor permission, personelKosulu gives "1=1".
    veya << QStringLiteral("exists (select 1 from personel as p where p.KartNo=%1 and (%2))")
                .arg(kart, erisim.personelKosulu(QStringLiteral("HareketGor"), QStringLiteral("p.")));
    if (ziyaretciGor) veya << QStringLiteral("exists (select 1 from kartlar as k where k.KartNo=%1)").arg(kart);
    // Cards found in neither personel nor kartlar stay visible to every user.
    veya << QStringLiteral("(not exists (select 1 from personel as p where p.KartNo=%1) and "
                           "not exists (select 1 from kartlar as k where k.KartNo=%1))")
                .arg(kart);
    // The alternatives are wrapped in one parenthesis, so the caller can put the result after
    // where or combine it with and.
    return QLatin1Char('(') + veya.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString CevrimdisiKararMetni(const QString& anahtar) {
    if (anahtar.isEmpty()) return {};
    bool ok = false;
    // The minutes are the part after the last '-'; a key ending in "-3" gives "(görüntü 3 dk)". A
    // last part that is not a number drops the age from the text.
    const int dakika = anahtar.section(QLatin1Char('-'), -1).toInt(&ok);
    return ok ? QStringLiteral("Çevrimdışı karar (görüntü %1 dk)").arg(dakika) : QStringLiteral("Çevrimdışı karar");
}

bool SonHareketLoglari(const Db& db, const PersonelErisimi& erisim, bool ziyaretciGor, int enFazla,
                       QList<HareketLogSatiri>* satirlar, QString* hata) {
    satirlar->clear();
    const QString kosul = HareketLogKosulu(erisim, ziyaretciGor);
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    // Several terminals can share a CihazNo, so the terminal name comes from the lowest id through
    // "order by c.id limit 1".
    const QString sql =
        QStringLiteral("select access_hareket_logs.*, (select c.Adi from access_cihazlar c where c.CihazNo=access_hareket_logs.Cihaz "
                       "order by c.id limit 1) as CihazAdi_, (select g.KapiAdi from access_kapi_gruplari g where "
                       "g.id=access_hareket_logs.KapiID) as KapiAdi_ from access_hareket_logs%1 order by ID desc limit ?")
            .arg(kosul.isEmpty() ? QString() : QStringLiteral(" where ") + kosul);
    // The where clause is added only for a non-empty condition, and the limit is bound with a
    // negative count raised to 0, which returns no rows.
    if (!db.exec(q, sql, {qMax(enFazla, 0)}, hata)) return false;
    const QSqlRecord r = q.record();
    // CevrimdisiNo is found by index once; when the table has no such column, cevrimdisiNo stays
    // empty on every line.
    const int cevrimdisi = r.indexOf(QStringLiteral("CevrimdisiNo"));
    while (q.next()) {
        HareketLogSatiri s;
        s.id = q.value(QStringLiteral("ID")).toLongLong();
        s.kartNo = q.value(QStringLiteral("KartNo")).toString();
        s.isim = q.value(QStringLiteral("Isim")).toString();
        s.tarih = q.value(QStringLiteral("Tarih")).toDate();
        s.saat = q.value(QStringLiteral("Saat")).toTime();
        s.cihaz = q.value(QStringLiteral("Cihaz")).toInt();
        s.gecisDurum = q.value(QStringLiteral("GecisDurum")).toInt();
        s.durumMesaj = q.value(QStringLiteral("DurumMesaj")).toInt();
        s.kapiId = q.value(QStringLiteral("KapiID")).toInt();
        s.gcDurum = q.value(QStringLiteral("GCDurum")).toInt();
        s.cihazAdi = q.value(QStringLiteral("CihazAdi_")).toString();
        s.kapiAdi = q.value(QStringLiteral("KapiAdi_")).toString();
        if (cevrimdisi >= 0) s.cevrimdisiNo = q.value(cevrimdisi).toString();
        satirlar->append(s);
    }
    return true;
}
