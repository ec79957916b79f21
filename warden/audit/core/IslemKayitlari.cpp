#include "IslemKayitlari.h"

#include "Db.h"
#include "GirisDurumu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace IslemKayitlari {

namespace {
QString deger(const QJsonValue& v) { return v.isNull() ? QStringLiteral("(boş)") : v.toString(); }

QStringList liste(const Db& db, const QString& sql, QString* hata) {
    QStringList l;
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, {}, hata)) return l;
    while (q.next()) l << q.value(0).toString();
    return l;
}
} // namespace

QString alanlarMetni(const QString& json) {
    QStringList parcalar;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        const QString ad = o.value(QStringLiteral("alan")).toString();
        const QJsonValue eski = o.value(QStringLiteral("eski")), yeni = o.value(QStringLiteral("yeni"));
        if (eski.isNull()) parcalar << QStringLiteral("%1: %2").arg(ad, deger(yeni));
        else if (yeni.isNull()) parcalar << QStringLiteral("%1: %2 → (silindi)").arg(ad, deger(eski));
        else parcalar << QStringLiteral("%1: %2 → %3").arg(ad, deger(eski), deger(yeni));
    }
    return parcalar.join(QStringLiteral("; "));
}

bool oku(const Db& db, const GirisDurumu& giris, const Filtre& f, QList<Satir>* sonuc, QString* hata) {
    sonuc->clear();
    if (!giris.izinVar(QLatin1String(Izin))) {
        if (hata) *hata = QStringLiteral("Bu menüye giriş yetkiniz yok.");
        return false;
    }
    QString sql = QStringLiteral("select id, Zaman, Kullanici, Bilgisayar, Program, Islem, Tablo, SatirID, PersonelID, "
                                 "Alanlar, Aciklama from islem_kayitlari where 1=1");
    QVariantList binds;
    if (!f.kullanici.isEmpty()) {
        sql += QStringLiteral(" and Kullanici=?");
        binds << f.kullanici;
    }
    if (f.baslangic.isValid()) {
        sql += QStringLiteral(" and Zaman>=?");
        binds << f.baslangic.toString(Qt::ISODate);
    }
    if (f.bitis.isValid()) {
        sql += QStringLiteral(" and Zaman<?");
        binds << f.bitis.addDays(1).toString(Qt::ISODate);
    }
    if (!f.tablo.isEmpty()) {
        sql += QStringLiteral(" and Tablo=?");
        binds << f.tablo;
    }
    if (f.personelId > 0) {
        sql += QStringLiteral(" and PersonelID=?");
        binds << f.personelId;
    }
    sql += QStringLiteral(" order by id desc limit %1").arg(qMax(1, f.enFazla));
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, sql, binds, hata)) return false;
    while (q.next()) {
        Satir s;
        s.id = q.value(0).toLongLong();
        s.zaman = q.value(1).toDateTime();
        s.kullanici = q.value(2).toString();
        s.bilgisayar = q.value(3).toString();
        s.program = q.value(4).toString();
        s.islem = q.value(5).toString();
        s.tablo = q.value(6).toString();
        s.satirId = q.value(7).toString();
        s.personelId = q.value(8).toInt();
        s.alanlar = alanlarMetni(q.value(9).toString());
        s.aciklama = q.value(10).toString();
        sonuc->append(s);
    }
    return true;
}

QStringList kullanicilar(const Db& db, QString* hata) {
    return liste(db, QStringLiteral("select distinct Kullanici from islem_kayitlari where Kullanici<>'' order by Kullanici"), hata);
}

QStringList tablolar(const Db& db, QString* hata) {
    return liste(db, QStringLiteral("select distinct Tablo from islem_kayitlari where Tablo<>'' order by Tablo"), hata);
}

} // namespace IslemKayitlari
