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
// an outside program appended meanwhile stay. When staging or the backup fails the transfer file
// is left as it was, so the next import stages its lines again (their passes are then found as
// duplicates).
struct DosyaAktarimSonucu {
    enum Durum { Tamam, DosyaYok, Hata };
    Durum durum = Tamam;
    int alinan = 0;     // lines staged
    QString hata;
};

inline const char* const DosyaYokMetni =
    "Aktarım yapılacak veri dosyası bulunamadı. Lütfen transfer ayarlarından aktarım dosyasını seçiniz";

DosyaAktarimSonucu KayitlariDosyadanAl(const Db& db, const TransferAyarlari& ayarlar, const QDate& bugun,
                                       const TransferGozlemci& gozlemci = {});

// The day's import backup file.
QString IceAktarimYedegi(const QString& programKlasoru, const QDate& gun);
