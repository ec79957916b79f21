/*
 * Writes the muster list to a file as CSV, HTML or PDF. CSV and HTML bytes go through a save-file
 * write. PDF goes to RaporPdfYaz with the "İçeridekiler" title.
 */
#include "IceridekilerCikti.h"

#include "RaporPdfYazici.h"

#include <QSaveFile>

namespace IceridekilerCikti {

namespace {
bool dosyaYaz(const QString& yol, const QByteArray& icerik, QString* hata) {
    QSaveFile f(yol);
    // QSaveFile writes to a temporary file and replaces the target only on commit. If opening
    // fails, the write comes up short or the commit fails, the existing file at the path is left
    // as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(icerik) != icerik.size() || !f.commit()) {
        if (hata) *hata = QStringLiteral("%1 yazılamadı: %2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

} // namespace

bool yaz(const QList<Iceridekiler::Kisi>& liste, const QDateTime& simdi, Bicim bicim, const QString& hedef, QString* hata) {
    switch (bicim) {
    case Csv: return dosyaYaz(hedef, Iceridekiler::csv(liste), hata);
    case Pdf: return RaporPdfYaz(Iceridekiler::html(liste, simdi), hedef, QStringLiteral("İçeridekiler"), hata);
    case Html: break;
    }
    // Html falls through the switch to here, so it is also the result for any value the switch
    // does not name.
    return dosyaYaz(hedef, Iceridekiler::html(liste, simdi).toUtf8(), hata);
}

} // namespace IceridekilerCikti
