#pragma once
#include <QList>
#include <QString>

// The record line Harvester writes and Warden imports: the default line, or the one the Format
// template of Ayarlar.ini describes.
//
// Template letters: # enrolment number, Y year, A month, G day, S hour, D minute, N second,
// X terminal number, $ direction text, T % & @ zeros. Every other character is literal text.

struct SablonParcasi {
    QChar harf;      // field letter; null for literal text
    int genislik = 0;
    QString metin;   // literal text (at most 15 characters)
    bool operator==(const SablonParcasi&) const = default;
};

struct SatirSablonu {
    bool varsayilan = true;          // true: the default line
    QList<SablonParcasi> parcalar;   // the template's pieces when not the default line
};

// One record as the line shows it.
struct HareketBilgisi {
    int cihazNo = 0;
    quint32 kayitNo = 0;   // enrolment number (terminals count it unsigned)
    QString yon;           // entry or exit text
    int yil = 0, ay = 0, gun = 0, saat = 0, dakika = 0, saniye = 0;
};

// Parses the template; fewer than 5 characters (after trimming) or a template lacking one of
// # Y A G S D gives the default line.
SatirSablonu FormatDuzenle(const QString& format);

// Builds one line (without line break).
QString SatirHazirla(const SatirSablonu& sablon, const HareketBilgisi& h);
