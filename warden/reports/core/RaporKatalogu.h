#pragma once
#include <QList>
#include <QString>

// The report folders under the program folder and the reports found in them.
struct RaporKlasoru {
    QString klasor;    // relative, with trailing "/"
    int kod;           // folder code the item carries
    QString grup;      // navigation group name
    QString grupBasligi;
};
const QList<RaporKlasoru>& RaporKlasorleri();

struct RaporOgesi {
    QString baslik;     // caption (Baslik, default the base name)
    QString ipucu;      // base name
    int resimNo = 1;    // small image number (count mod 4) + 1
    int kod = 0;        // folder code
    QString grup;       // navigation group name
    QString dosya;      // absolute path of the script as found
};

// Scans the folders in the order Özel, Test, Access (or Raporlar/ when Access/ is missing),
// Ziyaretci, MolaTakip. Missing folders are skipped.
QList<RaporOgesi> RaporlariYukle(const QString& programKlasoru);

// The script of a report by base name in a folder code's folder (as the scheduler names it).
QString RaporDosyasi(const QString& programKlasoru, int kod, const QString& tabanAd);
