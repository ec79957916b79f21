#pragma once
#include "TransferIsleme.h"

#include <QDate>
#include <QString>

class Db;
struct TransferAyarlari;

// Import of the transfer text file into access_transfer (KayitlariDosyadanAl).
//
// Every line longer than 10 characters is staged (format of TransferSatiri.h), then appended to
// the day's import backup "Yedekler/yyyy-mm-dd.txt" under the program folder (written beside and
// renamed into place), and only then are the imported bytes taken out of the transfer file; lines
// an outside program appended meanwhile stay. Empty fields are staged as empty text. How far the
// staging got is kept beside the file (AktarimKonumu.h): an import that failed or was killed
// half-way goes on from there, so no line is staged twice.
//
// A line the format cannot take whole (TransferSatirlari::reddetmeNedeni: too long for a record,
// fewer fields than the format reads) is not staged: it is listed with its line number and reason
// and stays in the backup file like every other line.
struct DosyaAktarimSonucu {
    enum Durum { Tamam, DosyaYok, Hata };
    Durum durum = Tamam;
    int alinan = 0;     // lines staged by this run
    QString hata;
    struct Reddedilen {
        int satirNo = 0;   // in the file, from 1
        QString neden;
    };
    QList<Reddedilen> reddedilen;
    // "N. satır alınmadı: …" per refused line, for the user.
    QStringList reddedilenMetinleri() const;
};

inline const char* const DosyaYokMetni =
    "Aktarım yapılacak veri dosyası bulunamadı. Lütfen transfer ayarlarından aktarım dosyasını seçiniz";

DosyaAktarimSonucu KayitlariDosyadanAl(const Db& db, const TransferAyarlari& ayarlar, const QDate& bugun,
                                       const TransferGozlemci& gozlemci = {});

// The day's import backup file.
QString IceAktarimYedegi(const QString& programKlasoru, const QDate& gun);
