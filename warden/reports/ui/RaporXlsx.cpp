#include "RaporXlsx.h"

#include "HtmlMetni.h"
#include "XlsxExport.h"

#include <QRegularExpression>

namespace {
// The text of the first element the pattern finds (tags dropped, entities decoded).
QString ilkMetin(const QString& html, const QString& desen) {
    const QRegularExpression r(desen, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression etiket(QStringLiteral("<[^>]*>"));
    return HtmlVarliklariCoz(r.match(html).captured(1).remove(etiket)).simplified();
}

bool tekHucreli(const QStringList& satir) { return satir.size() == 1 && !satir[0].trimmed().isEmpty(); }
} // namespace

bool RaporXlsxYaz(const QString& html, const QString& yol, QString* hata) {
    // The report's title and period head every sheet.
    QString baslik = ilkMetin(html, QStringLiteral("<title[^>]*>(.*?)</title>"));
    if (baslik.isEmpty()) baslik = ilkMetin(html, QStringLiteral("<h1[^>]*>(.*?)</h1>"));
    QStringList ustBilgi;
    if (!baslik.isEmpty()) ustBilgi << baslik;
    const QString donem = ilkMetin(html, QStringLiteral("<p[^>]*class=\"donem\"[^>]*>(.*?)</p>"));
    if (!donem.isEmpty()) ustBilgi << donem;

    QList<HtmlTablo> tablolar = HtmlTablolari(html);
    // A one-column table ahead of the others is the report's heading block (the personnel list's
    // title and date), not data: its lines join the heading.
    if (tablolar.size() > 1) {
        const HtmlTablo& ilk = tablolar.first();
        bool tekKolon = !ilk.satirlar.isEmpty();
        for (const QStringList& r : ilk.satirlar) tekKolon = tekKolon && r.size() <= 1;
        if (tekKolon) {
            for (const QStringList& r : ilk.satirlar)
                if (!r.value(0).trimmed().isEmpty() && !ustBilgi.contains(r.value(0).trimmed())) ustBilgi << r.value(0).trimmed();
            tablolar.removeFirst();
        }
    }

    QList<XlsxSheet> sayfalar;
    for (HtmlTablo t : tablolar) {
        if (t.satirlar.isEmpty()) continue;
        XlsxSheet s;
        s.heading = ustBilgi;
        // A table that starts with a single caption cell ("Tüm Tesis (12 kişi)") is named by it.
        if (t.satirlar.size() > 1 && tekHucreli(t.satirlar[0]) && t.satirlar[1].size() > 1) {
            s.name = t.satirlar[0][0].trimmed();
            s.heading << s.name;
            t.satirlar.removeFirst();
            if (t.baslikSatiri == 0) {
                // The caption row was no header cell; the next row of header cells gives the titles.
                t.baslikSatiri = 1;
            } else {
                --t.baslikSatiri;
            }
        } else {
            s.name = baslik.isEmpty() ? QStringLiteral("Rapor") : baslik;
        }
        qsizetype genislik = 0;
        for (const QStringList& r : t.satirlar) genislik = qMax(genislik, r.size());
        const int ilkVeri = t.baslikSatiri > 0 ? 1 : 0;
        for (qsizetype c = 0; c < genislik; ++c) {
            qsizetype en = 6;
            for (const QStringList& r : t.satirlar) en = qMax(en, r.value(c).size());
            s.columns << XlsxColumn{ilkVeri ? t.satirlar[0].value(c) : QString(), double(qMin<qsizetype>(en + 2, 60))};
        }
        for (qsizetype r = ilkVeri; r < t.satirlar.size(); ++r) {
            QVariantList satir;
            for (const QString& h : t.satirlar[r])
                satir << (r < t.baslikSatiri ? QVariant(h) : xlsxCellFromText(h));   // further header rows stay text
            s.rows << satir;
        }
        sayfalar << s;
    }
    if (sayfalar.isEmpty()) {
        *hata = QStringLiteral("Raporda Excel'e aktarılacak tablo yok.");
        return false;
    }
    return writeXlsxSheets(yol, sayfalar, hata);
}
