/*
 * Reads the audit trail and turns its stored field lists into captioned text. oku checks the Izin
 * permission and builds a query on islem_kayitlari, left-joined to personel, from the non-empty
 * parts of the filter. It maps each row into a Satir, filling the table caption and the field
 * line. That line comes from alanlarMetni, which builds on alanDegerleri's parse of the JSON array
 * of {alan, eski, yeni} objects. kullanicilar and tablolar share the one-column reader liste.
 */
#include "IslemKayitlari.h"

#include "AlanBasliklari.h"
#include "IslemKaydi.h"

#include "Db.h"
#include "GirisDurumu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace IslemKayitlari {

namespace {
const char* const Bos = "(boş)";
// Null and empty both become the Bos marker, so an empty value stays distinct from a side left as
// "".
QString deger(const QJsonValue& v) {
    const QString s = v.isNull() ? QString() : v.toString();
    return s.isEmpty() ? QString::fromUtf8(Bos) : s;
}

// Returns the first column of each row; if the query fails, the list is empty and *hata holds
// db.exec's error.
QStringList liste(const Db& db, const QString& sql, QString* hata) {
    QStringList l;
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, {}, hata)) return l;
    while (q.next()) l << q.value(0).toString();
    return l;
}
} // namespace

QList<AlanDegeri> alanDegerleri(const QString& json, const QString& tablo, const QString& islem) {
    const bool degisiklik = islem == QString::fromUtf8(IslemKaydi::Degistir);
    QList<AlanDegeri> out;
    // JSON that does not parse, or is not an array, gives an empty array, so the result is an
    // empty list.
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        AlanDegeri a;
        a.alan = o.value(QStringLiteral("alan")).toString();
        a.baslik = tablo.isEmpty() ? a.alan : AlanBasliklari::alan(tablo, a.alan);
        const QJsonValue eski = o.value(QStringLiteral("eski")), yeni = o.value(QStringLiteral("yeni"));
        // Only a change has a value before for every field it lists; elsewhere an absent side
        // is the row that did not exist.
        if (!eski.isNull() || degisiklik) a.eski = deger(eski);
        // Example: an insert's {"alan":"Adi","yeni":"Ali"} leaves eski "" and yeni "Ali", while a
        // change with a null eski gets "(boş)".
        if (!yeni.isNull() || degisiklik) a.yeni = deger(yeni);
        out << a;
    }
    return out;
}

QString alanlarMetni(const QString& json, const QString& tablo, const QString& islem) {
    QStringList parcalar;
    for (const AlanDegeri& a : alanDegerleri(json, tablo, islem)) {
        // An empty eski means the row did not exist before, so only the new value shows. Example:
        // eski "Kalite Kontrol", yeni "Kalite Güvence" gives "Adi: Kalite Kontrol → Kalite
        // Güvence".
        if (a.eski.isEmpty()) parcalar << QStringLiteral("%1: %2").arg(a.baslik, a.yeni);
        else if (a.yeni.isEmpty()) parcalar << QStringLiteral("%1: %2 → (silindi)").arg(a.baslik, a.eski);
        else parcalar << QStringLiteral("%1: %2 → %3").arg(a.baslik, a.eski, a.yeni);
    }
    return parcalar.join(QStringLiteral("; "));
}

bool oku(const Db& db, const GirisDurumu& giris, const Filtre& f, QList<Satir>* sonuc, QString* hata) {
    sonuc->clear();
    // sonuc is already cleared, so a refused caller gets an empty list and the refusal text.
    if (!giris.izinVar(QLatin1String(Izin))) {
        if (hata) *hata = QStringLiteral("Bu menüye giriş yetkiniz yok.");
        return false;
    }
    // "where 1=1" lets each filter below append a plain " and"; the left join keeps rows whose
    // person is absent.
    QString sql = QStringLiteral("select k.id, k.Zaman, k.Kullanici, k.Bilgisayar, k.Program, k.Islem, k.Tablo, k.SatirID, "
                                 "k.PersonelID, k.Alanlar, k.Aciklama, p.KartNo, p.Adi, p.Soyadi from islem_kayitlari k "
                                 "left join personel p on p.id=k.PersonelID where 1=1");
    QVariantList binds;
    if (!f.kullanici.isEmpty()) {
        sql += QStringLiteral(" and k.Kullanici=?");
        binds << f.kullanici;
    }
    if (f.baslangic.isValid()) {
        sql += QStringLiteral(" and k.Zaman>=?");
        binds << f.baslangic.toString(Qt::ISODate);
    }
    if (f.bitis.isValid()) {
        sql += QStringLiteral(" and k.Zaman<?");
        // The end day is inclusive because the bound is the next day's start, compared with <.
        // Example: bitis 13th gives Zaman<'14th'.
        binds << f.bitis.addDays(1).toString(Qt::ISODate);
    }
    if (!f.tablo.isEmpty()) {
        sql += QStringLiteral(" and k.Tablo=?");
        binds << f.tablo;
    }
    if (f.personelId > 0) {
        sql += QStringLiteral(" and k.PersonelID=?");
        binds << f.personelId;
    }
    // qMax keeps the limit at 1 or more, so zero or a negative enFazla still returns the newest
    // row.
    sql += QStringLiteral(" order by k.id desc limit %1").arg(qMax(1, f.enFazla));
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
        s.tabloBasligi = AlanBasliklari::tablo(s.tablo);
        s.personelId = q.value(8).toInt();
        s.alanlarJson = q.value(9).toString();
        s.alanlar = alanlarMetni(s.alanlarJson, s.tablo, s.islem);
        s.aciklama = q.value(10).toString();
        // A null KartNo means no person joined, so kisi stays empty. Two spaces separate the card
        // from the name, and trimmed drops edges left by empty parts.
        if (!q.value(11).isNull())
            s.kisi = (q.value(11).toString() + QStringLiteral("  ") + q.value(12).toString() + QLatin1Char(' ') +
                      q.value(13).toString()).trimmed();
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
