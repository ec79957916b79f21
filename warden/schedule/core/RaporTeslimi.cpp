/*
 * Finds the schedule rows that are due, works out their recipients and delivers one mail per
 * recipient. teslimEt ties the steps together: it connects through the given callback, reads the
 * recipients with alicilar, runs the report for each one through uret, may turn the HTML into a
 * PDF, builds the message with EpostaMesaji and hands it to gonder. Connecting, report, PDF and
 * sending are all passed in as callbacks, so this code only queries the database itself. Marking a
 * row delivered through teslimEdildi is left to the caller, which decides from Sonuc::tamam.
 */
#include "RaporTeslimi.h"

#include "Db.h"
#include "EpostaMesaji.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace RaporTeslimi {
namespace {
// Columns are read by name from a select *, so their order does not matter; pdfEki is not a column
// and stays false here.
ZamanlanmisRapor satirdan(const QSqlQuery& q) {
    const QSqlRecord r = q.record();
    ZamanlanmisRapor z;
    z.id = r.value(QStringLiteral("id")).toInt();
    z.raporAdi = r.value(QStringLiteral("RaporAdi")).toString();
    z.raporDosyaAdi = r.value(QStringLiteral("RaporDosyaAdi")).toString();
    z.raporNo = r.value(QStringLiteral("RaporNo")).toInt();
    z.gonderimSaati = r.value(QStringLiteral("GonderimSaati")).toTime();
    z.gonderimTarihi = r.value(QStringLiteral("GonderimTarihi")).toDate();
    z.baslaGun = r.value(QStringLiteral("BaslaGun")).toInt();
    z.bitisGun = r.value(QStringLiteral("BitisGun")).toInt();
    z.kullanicilar = r.value(QStringLiteral("Kullanicilar")).toString();
    return z;
}

// "Aylık Puantaj.pdf": the report's name without the characters a file name cannot hold.
QString ekDosyaAdi(const ZamanlanmisRapor& r) {
    // A name of blanks only falls back to the script name. For example, "Rapor/Ocak" becomes
    // "Rapor_Ocak.pdf", and when both names are empty the file is "Rapor.pdf".
    QString ad = r.raporAdi.trimmed().isEmpty() ? r.raporDosyaAdi : r.raporAdi.trimmed();
    static const QRegularExpression yasak(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    ad.replace(yasak, QStringLiteral("_"));
    return (ad.isEmpty() ? QStringLiteral("Rapor") : ad) + QStringLiteral(".pdf");
}

bool tumKullanicilar(const QString& liste) {
    const QString t = liste.trimmed();
    // Leading and trailing blanks are ignored, so " Tümü " also means every user.
    return t.isEmpty() || t == QStringLiteral("Tümü");
}
} // namespace

QList<RaporAlicisi> alicilar(const Db& db, const QString& kullanicilar, QString* hata) {
    QString kosul;
    QVariantList degerler;
    if (!tumKullanicilar(kullanicilar)) {
        QStringList yerler;
        // Each non-empty part gets its own placeholder: "3; 7;;12" gives "id in (?,?,?)" bound to
        // "3", "7" and "12".
        for (const QString& parca : kullanicilar.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            yerler << QStringLiteral("?");
            degerler << parca.trimmed();
        }
        // A list made only of separators, such as ";;", selects nobody and returns without a query
        // instead of falling through to every user.
        if (yerler.isEmpty()) return {};
        kosul = QStringLiteral(" where id in (%1)").arg(yerler.join(QLatin1Char(',')));
    }
    QSqlQuery q = db.query();
    QList<RaporAlicisi> sonuc;
    if (!db.exec(q,
                 QStringLiteral("select MailAdres, id, YetkiGruplamaTipi, GruplaraTamYetkili from kullanicilar") +
                     kosul + QStringLiteral(" order by Adi"),
                 degerler, hata))
        return sonuc;
    while (q.next()) {
        const QString adres = q.value(0).toString().trimmed();
        // Rows without an address, or without "@" in it, are dropped here, so they never count in
        // Sonuc::adresli.
        if (adres.isEmpty() || !adres.contains(QLatin1Char('@'))) continue;
        sonuc.append({q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), adres});
    }
    return sonuc;
}

QList<ZamanlanmisRapor> bekleyenler(const Db& db, const QDateTime& simdi, QString* hata) {
    QSqlQuery q = db.query();
    QList<ZamanlanmisRapor> sonuc;
    if (!db.exec(q,
                 QStringLiteral("select * from zamanlanmis_raporlar where (GonderimTarihi<?) and (GonderimSaati<=?)"
                                " order by GonderimSaati"),
                 {simdi.date(), simdi.time().toString(QStringLiteral("HH:mm:ss"))}, hata))
        return sonuc;
    while (q.next()) sonuc << satirdan(q);
    return sonuc;
}

bool raporOku(const Db& db, int id, ZamanlanmisRapor* rapor, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select * from zamanlanmis_raporlar where id=?"), {id}, hata)) return false;
    if (!q.next()) {
        if (hata) *hata = QStringLiteral("Zamanlanmış rapor bulunamadı: %1").arg(id);
        return false;
    }
    *rapor = satirdan(q);
    return true;
}

bool teslimEdildi(const Db& db, int id, const QDate& gun, QString* hata) {
    // Only the day is stored, and that alone keeps bekleyenler from returning the row again for
    // the rest of that day.
    return db.run(QStringLiteral("update zamanlanmis_raporlar set GonderimTarihi=? where id=?"), {gun, id}, hata);
}

QString konu(const OtoMailAyarlari& ayarlar, const ZamanlanmisRapor& rapor) {
    return ayarlar.baslik + QStringLiteral(" : [") + rapor.raporAdi + QLatin1Char(']');
}

Sonuc teslimEt(const Db& db, const ZamanlanmisRapor& rapor, const OtoMailAyarlari& ayarlar, const QDate& bugun,
               const QDateTime& simdi, const std::function<bool(QString*)>& baglan, const MesajGonderici& gonder,
               const RaporUretici& uret, const QList<int>& oncedenSunulan, const PdfUretici& pdfUret) {
    Sonuc s;
    QString hata;
    // Connecting comes first, so an unreachable server runs no report and leaves baglandi false,
    // which keeps tamam() false.
    if (!baglan(&hata)) {
        s.hatalar << hata;
        return s;
    }
    s.baglandi = true;
    const QList<RaporAlicisi> liste = alicilar(db, rapor.kullanicilar, &hata);
    // A recipient query error is recorded, but the rows read before it are still served.
    if (!hata.isEmpty()) s.hatalar << hata;
    s.adresli = int(liste.size());
    for (const RaporAlicisi& a : liste) {
        // Skipped recipients still count in adresli but add no error, so a retry that serves only
        // the remaining recipients can still end with tamam() true.
        if (oncedenSunulan.contains(a.id)) {
            s.atlanan << a.id;
            continue;
        }
        // The period is counted back from today: baslaGun 30 and bitisGun 1 ask for bugun-30
        // through bugun-1.
        const RaporIstegi istek{rapor.raporDosyaAdi, a.id, bugun.addDays(-rapor.baslaGun),
                                bugun.addDays(-rapor.bitisGun), a.grupTipi, a.tumGruplar};
        QString html, neden;
        if (!uret(istek, &html, &neden)) {
            s.hatalar << QStringLiteral("%1: rapor hazırlanamadı: %2").arg(a.adres, neden);
            continue;
        }
        EpostaMesaji m{ayarlar.kimden, a.adres, konu(ayarlar, rapor), html, simdi};
        if (rapor.pdfEki) {
            QByteArray pdf;
            // neden is set first because, with no callback, the check below stops early and never
            // fills it.
            if (!pdfUret) neden = QStringLiteral("PDF yazıcısı bu kurulumda yok");
            if (!pdfUret || !pdfUret(html, rapor.raporAdi, &pdf, &neden)) {
                s.hatalar << QStringLiteral("%1: PDF eki oluşturulamadı: %2").arg(a.adres, neden);
                continue;
            }
            m.ekler << EpostaMesaji::Ek{ekDosyaAdi(rapor), QByteArrayLiteral("application/pdf"), pdf};
        }
        // A failure at any step for one recipient only records a line and moves on to the next
        // recipient.
        if (!gonder(a.adres, m.olustur(), &neden)) {
            s.hatalar << QStringLiteral("%1: %2").arg(a.adres, neden);
            continue;
        }
        s.sunulan << a.id;
    }
    return s;
}

} // namespace RaporTeslimi
