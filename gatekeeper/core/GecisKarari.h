#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/TanimaTuru.h"

// One identification event as the channel hands it to the decision.
struct GecisIstegi {
    QString kartMetni;          // zero-padded enrolment number, or "?????" when the terminal gave none
    int cihazNo = 0;            // CihazNo of the terminal that sent the event
    QDateTime gecisZamani;      // pass date and time chosen by the channel
    int dogrulamaYontemi = 0;   // verify method reported by the terminal (low byte)
    int girisDurumu = 0;        // attendance state (function key) reported by the terminal
    QString kayitNumarasi;      // the terminal's enrolment text as received (for display only)
};

// Result codes (Mesaj / DurumMesaj).
namespace SonucKodu {
constexpr int Izinli = 1;
constexpr int IzinVerilmedi = 2;          // known to the grids, never produced by the decision
constexpr int YetkiYok = 3;
constexpr int HakYok = 4;
constexpr int TanimsizPersonel = 5;
constexpr int AntiPassBack = 6;
constexpr int TarihHatasi = 9;
constexpr int TanimsizCihaz = 10;         // known to the grids, never produced by the decision
constexpr int KapiDolu = 11;              // also the base of 11 + identification index
constexpr int ZiyaretSaatiDisinda = 15;
constexpr int TanimsizZiyaretci = 16;
} // namespace SonucKodu

// Identification index (GecisTip / GecisTipi); labels: TanimaTuru::etiket.
namespace GecisTipi = TanimaTuru;

// The outcome of one decision, as written to the pass and log tables and sent to the terminal.
struct GecisSonucu {
    bool karar = false;         // false: the event was filtered as a repeat (no row, no feedback)
    bool izinli = false;
    int gecisDurumu = 2;        // GirisIzin / GecisDurum / IzinDurum: 1 granted, 2 refused
    int kod = 0;                // result code (SonucKodu)
    int planTip = 0;            // GirisPlanTip: 0 group authorization, 1 special permission
    int planId = -1;            // GirisPlanID
    bool ziyaretci = false;     // decided on the visitor path
    bool kartsiz = false;       // the event had no card number ("?????")
    bool cevrimdisi = false;    // decided offline from the snapshot (journaled, written on the return)
    bool gunlukHatasi = false;  // decided offline, but the journal could not keep it: refused (code 2), nothing kept
    int personelId = 0;         // person (0 for unknown cards and visitors)
    int ziyaretId = 0;          // visit (visitor path)
    QString kartNo;             // card number as written to the log
    QString isim;               // name as written to the log
    int yon = 1;                // direction (GecisYonu): 1 entry, 2 exit
    int kapiGrupId = -1;        // door group (-1: terminal unknown)
    int cihazNo = 0;
    int gecisTipi = 0;          // identification index 0..3
    QDateTime gecisZamani;
    QStringList ekranSatirlari; // the four display lines sent to the terminal
    int sqlSayisi = 0;          // statements issued for this decision
    // Where the decision's time went (steady clock, ns): waiting on the main thread since the event
    // came off the line, the reads up to the result, the writes.
    qint64 kuyrukNs = 0, okumaNs = 0, yazmaNs = 0;
};

// Labels of the result codes as both programs show them (SonucKodlari); empty for codes without one.
QString SonucEtiketi(int kod);
