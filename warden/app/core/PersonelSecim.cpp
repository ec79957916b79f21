/*
 * Holds the window-free logic of the personnel picker. It keeps the shared card range, formats the
 * picked persons for the caller, lists the code tables the dialog shows, reads the permitted
 * personnel, and turns the range, ticked codes, search text or chosen cards into AlanKosulGrubu
 * filters. The order of secimKodListeleri() is the contract between the dialog's ticked lists and
 * KodFiltresi.
 */
#include "PersonelSecim.h"

#include "Db.h"
#include "GrupYetkileri.h"

#include <QSqlQuery>
#include <QStringList>

void KartAraligi::ciftTikla(const QString& kartNo) {
    // Cut to 20 characters before comparing, so a long card number matches a range set from an
    // earlier double-click.
    const QString k = kartNo.left(20);
    // With the range "001".."500", a double-click on "00123" sets both ends to "00123". A second
    // double-click on the same card finds both ends equal and clears the range.
    if (baslangic != k || bitis != k) {
        baslangic = k;
        bitis = k;
    } else {
        temizle();
    }
}

KartAraligi& paylasilanKartAraligi() {
    // One static range for the whole process, so a range set in one opening of the picker is still
    // there at the next.
    static KartAraligi a;
    return a;
}

qint64 kartNoSayi(const QString& kartNo) {
    bool ok = false;
    // Surrounding spaces are trimmed first, so " 42 " gives 42; anything that is not a whole
    // number gives 0.
    const qint64 n = kartNo.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString personelSecimSonucu(int format, const QList<SecilenPersonel>& satirlar) {
    QStringList parcalar;
    // Only format 1 takes the numeric form; any other value takes the quoted-id form.
    if (format == 1) {
        for (const SecilenPersonel& s : satirlar)
            parcalar << QString::number(kartNoSayi(s.kartNo));
        return parcalar.join(QLatin1Char(','));
    }
    // An empty selection still yields a valid list holding one empty string.
    if (satirlar.isEmpty()) return QStringLiteral("('')");
    for (const SecilenPersonel& s : satirlar)
        parcalar << QLatin1Char('\'') + s.id + QLatin1Char('\'');
    return QLatin1Char('(') + parcalar.join(QLatin1Char(',')) + QLatin1Char(')');
}

const QList<SecimKodListesi>& secimKodListeleri() {
    // Built once. Entry i lines up with isaretliKodlar[i] in KodFiltresi, so reordering this list
    // changes which column each ticked list filters.
    static const QList<SecimKodListesi> list = {
        {"  Hesap Grubu", gruplamaTipi(7), false}, {"  Şirket/Kurum", gruplamaTipi(1), true},
        {"  Departman", gruplamaTipi(2), true},    {"  Bölüm", gruplamaTipi(3), true},
        {"  Diğer Kod-1", gruplamaTipi(4), true},  {"  Diğer Kod-2", gruplamaTipi(5), true},
        {"  Diğer Kod-3", gruplamaTipi(6), true},
    };
    return list;
}

bool KodSecenekleriniOku(const Db& db, const SecimKodListesi& liste, QList<KodSecenegi>* secenekler,
                         QString* hata) {
    secenekler->clear();
    // The accounting-group list returns success with no options and no query.
    if (!liste.doldurulur) return true;
    // Table and column come from the fixed grouping list only.
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral("select id, %1 from %2 order by id")
                     .arg(QLatin1String(liste.grup->adKolonu), QLatin1String(liste.grup->tablo)),
                 {}, hata))
        return false;
    while (q.next())
        secenekler->append({q.value(0).toString(), q.value(1).toString()});
    return true;
}

bool IzinliPersoneliOku(const Db& db, const QString& personelSorgusu, QSqlQuery* q, QString* hata) {
    *q = db.query();
    // With an empty query the caller gets an unexecuted query whose next() yields nothing, and the
    // call still counts as success.
    if (personelSorgusu.isEmpty()) return true;
    return db.exec(*q, personelSorgusu, {}, hata);
}

QList<AlanKosulGrubu> KodFiltresi(const KartAraligi& aralik, const QList<QStringList>& isaretliKodlar) {
    QList<AlanKosulGrubu> gruplar;
    // The range makes two separate groups, so KartNo must be at least the start and also at most
    // the end.
    if (aralik.ayarli()) {
        gruplar << AlanKosulGrubu{{QStringLiteral("KartNo"), AlanKosulu::BuyukEsit, aralik.baslangic}};
        gruplar << AlanKosulGrubu{{QStringLiteral("KartNo"), AlanKosulu::KucukEsit, aralik.bitis}};
    }
    const QList<SecimKodListesi>& listeler = secimKodListeleri();
    // Stops at the shorter of the two lists. A list with nothing ticked adds no group, so it does
    // not narrow the result.
    for (int i = 0; i < listeler.size() && i < isaretliKodlar.size(); ++i) {
        if (isaretliKodlar[i].isEmpty()) continue;
        AlanKosulGrubu g;
        for (const QString& id : isaretliKodlar[i])
            g << AlanKosulu{QLatin1String(listeler[i].grup->personelKolonu), AlanKosulu::Esit, id};
        gruplar << g;
    }
    return gruplar;
}

QList<AlanKosulGrubu> AramaFiltresi(const QString& metin) {
    if (metin.trimmed().isEmpty()) return {};
    // The text is used as typed, not trimmed, inside the pattern: "ali" gives "%ali%" on each of
    // the three columns, joined by OR.
    const QString desen = QLatin1Char('%') + metin + QLatin1Char('%');
    AlanKosulGrubu g;
    for (const char* kolon : {"KartNo", "Adi", "Soyadi"})
        g << AlanKosulu{QLatin1String(kolon), AlanKosulu::Benzer, desen};
    return {g};
}

QList<AlanKosulGrubu> KartFiltresi(const QStringList& kartlar) {
    AlanKosulGrubu g;
    for (const QString& k : kartlar)
        g << AlanKosulu{QStringLiteral("KartNo"), AlanKosulu::Esit, k};
    return {g};
}
