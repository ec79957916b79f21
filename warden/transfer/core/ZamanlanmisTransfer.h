#pragma once
#include "FaceCihazAktarimi.h"
#include "KartCihazAktarimi.h"
#include "TransferAyarlari.h"
#include "TransferIsleme.h"

#include <QDateTime>
#include <QString>
#include <functional>

class Db;

// The start of a scheduled transfer, by TransferCihazTip:
//   0  download from the ticked card/fingerprint terminals, then the processing run;
//   1  when the face library is found (program folder, then Harvester/), the face download, then
//      the processing run; without the library nothing is done (no message);
//   2  the external transfer program is started with the schedule's parameter text and not
//      waited for: the scheduler waits until no process of that program runs
//      (TransferProgramiCalisiyor) and then calls the processing run itself.
// For 0 and 1 the scheduler records `sonTransferZamani` as the time of the last transfer and
// clears its waiting flag; for 2 it sets the waiting flag (`bekle`).
//
//   ZamanlanmisTransferSonucu r = ZamanlanmisTransferBaslat(db, TransferAyarlari::oku(ayarlar), parametre);
//   if (r.bekle) { waiting = true; programToWaitFor = r.programAdi; }
//   else if (r.transferYapildi) { lastTransfer = r.sonTransferZamani; waiting = false; }
struct ZamanlanmisTransferSonucu {
    int tur = 2;
    bool basarili = true;
    QString hata;
    bool transferYapildi = false;   // 0/1: download and processing ran
    QDateTime sonTransferZamani;
    bool bekle = false;             // 2: the program was started
    QString programAdi;             // its file name, for TransferProgramiCalisiyor
    TransferSayaclari sayac;
    QList<CihazIndirmeSonucu> kartCihazlari;
    QList<FaceCihazSonucu> faceCihazlari;
};

// A window program may do the steps in its own windows (automatic mode); empty steps run the
// core functions directly.
struct ZamanlanmisTransferAdimlari {
    std::function<KartIndirmeSonucu()> kartIndir;
    std::function<FaceIndirmeSonucu(const QString& kutuphaneKlasoru)> faceIndir;
    std::function<bool(TransferSayaclari& sayac, QString* hata)> isle;
};

ZamanlanmisTransferSonucu ZamanlanmisTransferBaslat(const Db& db, const TransferAyarlari& ayarlar,
                                                    const QString& parametre,
                                                    const ZamanlanmisTransferAdimlari& adimlar = {});

// True while a process whose program file is named `programAdi` runs (by /proc).
bool TransferProgramiCalisiyor(const QString& programAdi);

// The processing run after the external program ended (import and processing).
bool ZamanlanmisIsle(const Db& db, const TransferAyarlari& ayarlar, TransferSayaclari& sayac, QString* hata);

// Starts the external transfer program (AktarimProgrami) with the parameter text split into
// arguments, without a shell and without waiting. False with *hata when it cannot start.
bool DisProgramiBaslat(const TransferAyarlari& ayarlar, const QString& parametre, QString* hata);
