#include "RaporXlsx.h"

#include "HtmlMetni.h"
#include "XlsxExport.h"

bool RaporXlsxYaz(const QString& html, const QString& yol, QString* hata) {
    QList<XlsxSheet> sayfalar;
    for (const HtmlTablo& t : HtmlTablolari(html)) {
        if (t.satirlar.isEmpty()) continue;
        XlsxSheet s;
        s.name = QStringLiteral("Tablo %1").arg(sayfalar.size() + 1);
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
