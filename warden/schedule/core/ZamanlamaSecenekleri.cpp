/*
 * Lists what the scheduled-report dialog can offer. Reports are the PHP scripts in the program
 * folder's Raporlar/Access directory, with their header's title and number when reports are built.
 * Users come from KullaniciListesi.
 */
#include "ZamanlamaSecenekleri.h"

#include "Db.h"
#include "KullaniciListesi.h"

#include <QDir>

#ifdef WARDEN_SCHEDULE_HAS_REPORTS
#include "RaporBasligi.h"
#endif

namespace ZamanlamaSecenekleri {

bool raporlar(const QString& programKlasoru, QList<ZamanlanabilirRapor>* liste) {
    const QDir klasor(programKlasoru + QStringLiteral("/Raporlar/Access"));
    if (!klasor.exists() || !klasor.isReadable()) return false;
    // The list is cleared only after the folder check passes, so a failed call leaves the caller's
    // list as it was.
    liste->clear();
    const QStringList dosyalar = klasor.entryList(QDir::Files, QDir::Name);
    for (const QString& ad : dosyalar) {
        if (!ad.endsWith(QStringLiteral(".php"), Qt::CaseInsensitive)) continue;
        ZamanlanabilirRapor r;
        // This drops the four characters of the extension whatever their case; "Rapor.PHP" gives
        // "Rapor".
        r.tabanAd = ad.left(ad.size() - 4);
#ifdef WARDEN_SCHEDULE_HAS_REPORTS
        const RaporBasligi b = RaporBasligiOku(klasor.filePath(ad));
        // Without report support, baslik stays empty and raporNo stays 0.
        r.baslik = b.baslikVar ? b.baslik : QString();
        r.raporNo = b.raporNo;
#endif
        liste->append(r);
    }
    return true;
}

QList<QPair<int, QString>> kullanicilar(const Db& db, QString* hata) { return KullaniciListesi(db, hata); }

} // namespace ZamanlamaSecenekleri
