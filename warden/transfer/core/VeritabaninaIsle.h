#pragma once
#include "DosyaAktarimi.h"
#include "TransferIsleme.h"

#include <QDate>

class Db;
struct TransferAyarlari;

// The whole processing run of the staging screen, the batch command and the scheduled
// transfer: counters to 0, import of the transfer file, then the processing of every staged row.
// A missing transfer file is reported in `dosya` and the run goes on with what is staged.
struct VeritabaninaIsleSonucu {
    bool basarili = true;
    DosyaAktarimSonucu dosya;
    QString hata;   // the database or file error that ended the run
    // The missing transfer file is worth a warning only where records are expected in it: not when
    // the card terminals' records are staged straight into the table (TabloKayit).
    bool dosyaYokUyarisi = false;
};

VeritabaninaIsleSonucu VeritabaninaIsle(const Db& db, const TransferAyarlari& ayarlar, TransferSayaclari& sayac,
                                        const QDate& bugun, const TransferGozlemci& gozlemci = {},
                                        IslemeBicimi bicim = IslemeBicimi::Hizli);
