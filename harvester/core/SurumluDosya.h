#pragma once
#include <QJsonArray>
#include <QString>

// Harvester's own data files (Cihazlar.Dat, Data/Personel.PDT): a JSON object naming its layout
// ("bicim"), the layout version ("surum"), the number of rows ("kayitSayisi") and the rows
// ("kayitlar"). Written atomically (a new file renamed over the old one).
struct SurumluDosyaOkuma {
    enum Durum { Yok, Tamam, Bozuk };
    Durum durum = Yok;
    QJsonArray kayitlar;
    QString hata;           // why a file was refused, for the user
    QString kenaraAlinan;   // where the refused file was copied ("" when the copy failed)
    QString yol;

    // Why the file must not be written over, "" when it may be: a refused file that could not be
    // copied aside holds the only copy of its rows.
    QString yazmaEngeli() const;
};

// A file that is truncated, of another layout or a newer version, or whose row count does not
// match is refused: it is copied aside (name + ".bozuk-yyyyMMdd-HHmmss") and left in place.
SurumluDosyaOkuma surumluDosyaOku(const QString& yol, const QString& bicim, int surum);
// Refuses a file whose rows the caller found unusable, as surumluDosyaOku refuses a damaged one.
SurumluDosyaOkuma surumluDosyaReddet(const QString& yol, const QString& neden);
bool surumluDosyaYaz(const QString& yol, const QString& bicim, int surum, const QJsonArray& kayitlar,
                     QString* hata = nullptr);
