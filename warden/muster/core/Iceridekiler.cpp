/*
 * Builds the muster list. listele reads the window start, the door groups and the groups that read
 * exits. It then runs one server-side query for persons and, if allowed, one for visitors, turning
 * each returned row into an entry per door group and, when it is the person's last pass anywhere,
 * a site entry, and sorts the result. kisiSayisi, csv and html consume that sorted list, and html
 * depends on the sort to find its sections. The query text comes from sonGirisSorgusu, filled with
 * the table and column names of a GecisTablosu.
 */
#include "Iceridekiler.h"

#include "Db.h"
#include "GecisYonu.h"
#include "IzinliPersonel.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

namespace Iceridekiler {

namespace {

// Each person's last allowed pass per door group in the window, kept when it is an entry (the
// person is inside that group), with Son = 1 on the one that is also the person's last pass
// anywhere (inside the site). All of it is computed by the server: of a day's passes only the
// persons inside travel to the client.
struct GecisTablosu {
    // These names are spliced into the SQL text, not bound, so they must be the fixed identifiers
    // passed by kisiSorgusu and ziyaretciSorgusu.
    const char* tablo;
    const char* kim;      // person (or visit) column
    const char* yon;      // direction column
    const char* izin;     // allowed column
};

// The inner query keeps allowed, timed passes in the window. The date range plus (Tarih > start
// date or Saat >= start time) and (Tarih < end date or Saat <= end time) applies the time bounds
// only on the first and last day. n=1 keeps each person's latest pass per KapiID, with id breaking
// ties. Son then ranks those rows per person before exits are filtered out. Example: entry at
// group 3 at 08:00 and exit at group 5 at 09:00 gives group 3 Son=2 and group 5 Son=1, which is an
// exit and dropped: inside group 3, not the site.
QString sonGirisSorgusu(const GecisTablosu& g, const QString& alanlar, const QString& katilim, const QString& kosul) {
    const QString son = QStringLiteral(
        "select u.*, row_number() over (partition by u.Kim order by u.Tarih desc, u.Saat desc, u.id desc) Son from ("
        " select %1 Kim, KapiID, %2 Yon, Tarih, Saat, id,"
        " row_number() over (partition by %1, KapiID order by Tarih desc, Saat desc, id desc) n"
        " from %3 where %4=1 and Tarih between ? and ? and Saat is not null"
        " and (Tarih > ? or Saat >= ?) and (Tarih < ? or Saat <= ?)) u where u.n=1")
                            .arg(QLatin1String(g.kim), QLatin1String(g.yon), QLatin1String(g.tablo), QLatin1String(g.izin));
    // Output columns are fixed: 0 Kim, 1 KapiID, 2 Son, 3 date text, 4 time text, then the
    // caller's fields from 5 on, which is what listele's readers index. The six placeholders must
    // be bound in the order of binds in listele. kosul is parenthesised so any OR inside it cannot
    // escape the Yon filter.
    return QStringLiteral("select t.Kim, t.KapiID, t.Son, cast(t.Tarih as char), cast(t.Saat as char), %1 from (%2) t %3 "
                          "where t.Yon=%4 and (%5)")
        .arg(alanlar, son, katilim, QString::number(GecisYonu::Giris), kosul);
}

// gorunurluk is the PersonelGor condition from PersonelErisimi, appended as SQL. The seven fields
// land in columns 5 to 11.
QString kisiSorgusu(const QString& gorunurluk) {
    return sonGirisSorgusu({"access_hareketler", "PersonelID", "GirisCikisDurum", "GirisIzin"},
                           QStringLiteral("p.KartNo, p.Adi, p.Soyadi, p.Kurum, p.Departman, s.Adi, d.Adi"),
                           QStringLiteral("join personel p on p.id=t.Kim left join sirketler s on s.id=p.Kurum "
                                          "left join departmanlar d on d.id=p.Departman"),
                           gorunurluk);
}

// Only open visits (CikisDurum=0) are listed. The host comes from a left join, so a missing host
// leaves columns 8 and 9 empty.
QString ziyaretciSorgusu() {
    return sonGirisSorgusu({"ziyaretci_hareket", "ZiyaretID", "GirisCikis", "IzinDurum"},
                           QStringLiteral("z.KartNo, z.ZiyaretciAdi, z.ZiyaretciFirma, h.Adi, h.Soyadi"),
                           QStringLiteral("join ziyaretler z on z.id=t.Kim left join personel h on h.id=z.ZiyaretEdilen"),
                           QStringLiteral("z.CikisDurum=0"));
}

// Every CSV field is quoted and inner quotes are doubled, so ";" and line breaks stay inside the
// field. Example: a"b becomes "a""b".
QString alan(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString h(const QString& s) { return s.toHtmlEscaped(); }

} // namespace

// The prefix keeps person 7 ("P7") and visit 7 ("Z7") apart.
QString Kisi::anahtar() const { return (ziyaretci ? QStringLiteral("Z") : QStringLiteral("P")) + QString::number(id); }

// Example: now 06:00 with saat 10 starts the window at 20:00 the previous day. A value of 0 or
// below means midnight of today.
QDateTime pencereBaslangici(const QDateTime& simdi, int saat) {
    if (saat > 0) return simdi.addSecs(-qint64(saat) * 3600);
    return QDateTime(simdi.date(), QTime(0, 0));
}

// "H:mm" accepts "7:30" and "07:30". ok must not be null, and on failure it is false and an
// invalid time is returned. A time later than now moves to yesterday: at 06:00, "22:00" gives
// yesterday 22:00, while a time equal to now stays today.
QDateTime saattenBaslangic(const QDateTime& simdi, const QString& hhmm, bool* ok) {
    const QTime t = QTime::fromString(hhmm.trimmed(), QStringLiteral("H:mm"));
    *ok = t.isValid() && hhmm.trimmed().size() <= 5;
    if (!*ok) return {};
    QDateTime b(simdi.date(), t);
    if (b > simdi) b = b.addDays(-1);
    return b;
}

namespace {
// The site comes first, then groups ordered by name and then id. On a query error the whole list,
// site included, comes back empty with *hata set.
QList<QPair<int, QString>> bolgeler(const Db& db, QString* hata) {
    QList<QPair<int, QString>> l{{TumTesis, QString::fromUtf8(TumTesisAdi)}};
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select id, KapiAdi from access_kapi_gruplari order by KapiAdi, id"), {}, hata)) return {};
    while (q.next()) l << qMakePair(q.value(0).toInt(), q.value(1).toString());
    return l;
}
} // namespace

bool listele(const Db& db, const PersonelErisimi& erisim, const Secenek& s, QList<Kisi>* sonuc, QString* hata,
             QList<QPair<int, QString>>* alanlar) {
    sonuc->clear();
    QString e;
    const QDateTime simdi = s.simdi;
    QDateTime bas = s.baslangic;
    // With no explicit start, the site setting is read. A missing row gives a null value, toInt
    // gives 0, and the window starts at midnight; only a reported error aborts.
    if (!bas.isValid()) {
        const QVariant saat = db.scalar(QStringLiteral("select DegerInt from genel_ayarlar where Alan=? limit 1"),
                                        {QString::fromLatin1(SaatAyari)}, &e);
        if (!e.isEmpty()) {
            if (hata) *hata = e;
            return false;
        }
        bas = pencereBaslangici(simdi, saat.toInt());
    }
    // Door group names, and the groups with a terminal that reads exits (0 both ways, 2 exit).
    QHash<int, QString> adlar;
    QHash<int, int> bolgeSirasi;   // site first, then door groups by name
    const QList<QPair<int, QString>> hepsi = bolgeler(db, &e);
    for (const auto& [id, ad] : hepsi) {
        // The rank is the position in the area list (site 0, then groups in name order), which the
        // sort uses.
        bolgeSirasi.insert(id, int(bolgeSirasi.size()));
        adlar.insert(id, ad);
    }
    // Filled before the error check, so on failure the caller gets an empty list.
    if (alanlar) *alanlar = hepsi;
    if (!e.isEmpty()) {
        if (hata) *hata = e;
        return false;
    }
    // -1 and TumTesis skip the check; any other id must be a defined door group.
    if (s.bolge > TumTesis && !adlar.contains(s.bolge)) {
        if (hata) *hata = QStringLiteral("%1 numaralı kapı grubu tanımlı değil").arg(s.bolge);
        return false;
    }
    QSet<int> cikisli;
    {
        QSqlQuery q = db.query();
        if (!db.exec(q, QStringLiteral("select distinct KapiGrupID from access_cihazlar where GirisCikisDurum in (0, 2)"),
                     {}, hata))
            return false;
        while (q.next()) cikisli.insert(q.value(0).toInt());
    }
    const QString saatBicimi = QStringLiteral("HH:mm:ss");
    // Start date and now's date each appear twice, matching the six placeholders of
    // sonGirisSorgusu in order.
    const QVariantList binds{bas.date().toString(Qt::ISODate), simdi.date().toString(Qt::ISODate),
                             bas.date().toString(Qt::ISODate), bas.time().toString(saatBicimi),
                             simdi.date().toString(Qt::ISODate), simdi.time().toString(saatBicimi)};

    // One row per door group a person is inside; the site too when Son says so.
    const auto oku = [&](const QString& sql, const std::function<Kisi(const QSqlQuery&)>& kisi) {
        QSqlQuery q = db.query();
        // Each row is read once, so a forward-only cursor suffices.
        q.setForwardOnly(true);
        if (!db.exec(q, sql, binds, hata)) return false;
        while (q.next()) {
            Kisi k = kisi(q);
            // The id comes from column 0, the person or visit id, whatever the reader set.
            k.id = q.value(0).toInt();
            const int kapi = q.value(1).toInt();
            k.giris = QDateTime(QDate::fromString(q.value(3).toString(), Qt::ISODate),
                                QTime::fromString(q.value(4).toString(), saatBicimi));
            // Decided by the group of the entry, and carried onto the site row built from the same
            // copy.
            k.cikisiBilinmeyen = !cikisli.contains(kapi);
            if (s.bolge < 0 || s.bolge == kapi) {
                Kisi b = k;
                b.bolge = kapi;
                // A group id missing from access_kapi_gruplari still gets a generated name.
                b.bolgeAdi = adlar.value(kapi, QStringLiteral("Kapı Grubu %1").arg(kapi));
                sonuc->append(b);
            }
            // Only the row with Son = 1 also yields a site entry, so each person appears at most
            // once for the site.
            if (q.value(2).toInt() == 1 && (s.bolge < 0 || s.bolge == TumTesis)) {
                k.bolge = TumTesis;
                k.bolgeAdi = QString::fromUtf8(TumTesisAdi);
                sonuc->append(k);
            }
        }
        return true;
    };
    if (!oku(kisiSorgusu(erisim.personelKosulu(QStringLiteral("PersonelGor"), QStringLiteral("p."))), [](const QSqlQuery& q) {
            Kisi k;
            k.kartNo = q.value(5).toString();
            k.adi = q.value(6).toString();
            k.soyadi = q.value(7).toString();
            // Columns 5 to 11 follow the field order given in kisiSorgusu.
            k.sirketId = q.value(8).toInt();
            k.departmanId = q.value(9).toInt();
            k.sirket = q.value(10).toString();
            k.departman = q.value(11).toString();
            return k;
        }))
        return false;
    // Visitors are read only when the caller allows them; beyond the open-visit condition no
    // visibility filter applies.
    if (s.ziyaretciler && !oku(ziyaretciSorgusu(), [](const QSqlQuery& q) {
            Kisi k;
            k.ziyaretci = true;
            k.kartNo = q.value(5).toString();
            k.adi = q.value(6).toString();
            k.sirket = q.value(7).toString();
            k.departman = QStringLiteral("Ziyaretçi");
            k.evSahibi = (q.value(8).toString() + QLatin1Char(' ') + q.value(9).toString()).trimmed();
            return k;
        }))
        return false;

    // By area; within an area by surname and name (Turkish order).
    const int n = int(bolgeSirasi.size());
    QCollator turkce{QLocale(QLocale::Turkish, QLocale::Turkey)};
    const auto ad = [](const Kisi& k) { return k.soyadi.isEmpty() ? k.adi : k.soyadi + QLatin1Char(' ') + k.adi; };
    // The sort is by area rank, then rows with a known exit before those without, then Turkish
    // collation of "Soyadı Adı" (Adı alone for visitors), then anahtar so equal names keep a fixed
    // order. Example: "Cengiz" sorts before "Çelik".
    std::stable_sort(sonuc->begin(), sonuc->end(), [&](const Kisi& a, const Kisi& b) {
        const int sa = bolgeSirasi.value(a.bolge, n), sb = bolgeSirasi.value(b.bolge, n);
        if (sa != sb) return sa < sb;
        if (a.cikisiBilinmeyen != b.cikisiBilinmeyen) return !a.cikisiBilinmeyen;
        const int c = turkce.compare(ad(a), ad(b));
        if (c != 0) return c < 0;
        return a.anahtar() < b.anahtar();
    });
    return true;
}

// One person inside group 3 and the site has two rows but one key, so counts once.
int kisiSayisi(const QList<Kisi>& liste) {
    QSet<QString> kisiler;
    for (const Kisi& k : liste) kisiler.insert(k.anahtar());
    return int(kisiler.size());
}

QByteArray csv(const QList<Kisi>& liste) {
    // The header uses the same ";" separator and CRLF line ends as the rows but is not quoted.
    QString out = QStringLiteral("Bölge;Kart No;Adı;Soyadı;Departman;Giriş Zamanı\r\n");
    for (const Kisi& k : liste) {
        QString bolge = k.bolgeAdi;
        if (k.cikisiBilinmeyen) bolge += QStringLiteral(" (çıkışı bilinmeyen)");
        out += QStringList{alan(bolge), alan(k.kartNo), alan(k.adi), alan(k.soyadi), alan(k.departman),
                           alan(k.giris.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))}
                   .join(QLatin1Char(';')) +
               QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

QString html(const QList<Kisi>& liste, const QDateTime& simdi) {
    QString out = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>İçeridekiler</title><style>"
        "@page { size: A4 portrait; margin: 12mm; } body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; }"
        "table { border-collapse: collapse; width: 100%; } th, td { border: 1px solid #999; padding: 2px 4px; text-align: left; }"
        "th { background: #ddd; } h2 { margin: 12px 0 4px; font-size: 12pt; } .ayri { color: #a00; }"
        "</style></head><body>");
    out += QStringLiteral("<h1>İçeridekiler</h1><p>%1 itibarıyla</p>").arg(h(simdi.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    const auto tabloBasi = QStringLiteral(
        "<table><thead><tr><th>Kart No</th><th>Adı</th><th>Soyadı</th><th>Departman</th><th>Ev Sahibi</th>"
        "<th>Giriş</th></tr></thead><tbody>");
    // Each section is a run of consecutive rows with the same area and the same cikisiBilinmeyen.
    // Unsorted input would repeat headings for the same area.
    for (qsizetype i = 0; i < liste.size();) {
        qsizetype j = i;
        while (j < liste.size() && liste[j].bolge == liste[i].bolge && liste[j].cikisiBilinmeyen == liste[i].cikisiBilinmeyen) ++j;
        // Each section holds at most one row per person, because the query keeps one row per
        // person and group and one site row, so j - i is the number of people in the section.
        out += QStringLiteral("<h2%1>%2%3 (%4 kişi)</h2>")
                   .arg(liste[i].cikisiBilinmeyen ? QStringLiteral(" class=\"ayri\"") : QString(), h(liste[i].bolgeAdi),
                        liste[i].cikisiBilinmeyen ? QStringLiteral(" — çıkışı bilinmeyen") : QString())
                   .arg(j - i);
        out += tabloBasi;
        for (qsizetype k = i; k < j; ++k) {
            const Kisi& p = liste[k];
            // Every value is HTML-escaped. evSahibi is empty for persons, leaving that cell blank.
            out += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td></tr>")
                       .arg(h(p.kartNo), h(p.adi), h(p.soyadi), h(p.departman), h(p.evSahibi),
                            h(p.giris.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        }
        out += QStringLiteral("</tbody></table>");
        i = j;
    }
    // An empty list produces no table, only the "nobody inside" line.
    if (liste.isEmpty()) out += QStringLiteral("<p>İçeride kimse yok.</p>");
    out += QStringLiteral("</body></html>");
    return out;
}

} // namespace Iceridekiler
