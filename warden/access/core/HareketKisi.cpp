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
    const QString grup = t ? QStringLiteral("g.%1").arg(QString::fromLatin1(t->adKolonu)) : QStringLiteral("''");
    const QString join = t ? QStringLiteral(" left join %1 as g on p.%2=g.id")
                                 .arg(QString::fromLatin1(t->tablo), QString::fromLatin1(t->personelKolonu))
                           : QString();
    QSqlQuery q = db.query();
    const QString sql = QStringLiteral("select p.KartNo, p.Adi, p.Soyadi, p.GirisTarihi, p.CikisTarihi, p.Resim, "
                                       "%1 as GrupAdi from personel as p%2 where p.KartNo=?")
                            .arg(grup, join);
    if (!db.exec(q, sql, {kartNo}, hata)) return false;
    if (!q.next()) return false;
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
    switch (accessGrupTipi) {
    case 2: return QStringLiteral("Kurumu :");
    case 3: return QStringLiteral("Departmanı :");
    case 4: return QStringLiteral("Bölümü :");
    default: return QStringLiteral("Grubu :");
    }
}

QString HareketLogKosulu(const PersonelErisimi& erisim, bool ziyaretciGor) {
    if (erisim.tumGruplar() && ziyaretciGor) return {};
    const QString kart = QStringLiteral("access_hareket_logs.KartNo");
    QStringList veya;
    veya << QStringLiteral("exists (select 1 from personel as p where p.KartNo=%1 and (%2))")
                .arg(kart, erisim.personelKosulu(QStringLiteral("HareketGor"), QStringLiteral("p.")));
    if (ziyaretciGor) veya << QStringLiteral("exists (select 1 from kartlar as k where k.KartNo=%1)").arg(kart);
    veya << QStringLiteral("(not exists (select 1 from personel as p where p.KartNo=%1) and "
                           "not exists (select 1 from kartlar as k where k.KartNo=%1))")
                .arg(kart);
    return QLatin1Char('(') + veya.join(QStringLiteral(" or ")) + QLatin1Char(')');
}
