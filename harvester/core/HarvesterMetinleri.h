#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Labels of Harvester's coded columns, defined once for the grids, dialogs and batch output.
using KodEtiketi = QPair<QVariant, QString>;

namespace HarvesterMetinleri {
const QList<KodEtiketi>& baglantiTipleri();   // BaglantiTipi: 1 Ethernet, 2 Comm Port, 3 USB
const QList<KodEtiketi>& gcTipleri();         // GCTip: 0 from the terminal's state, 1 entry, 2 exit
const QList<KodEtiketi>& yetkiler();          // Yetki: terminal privilege 0..3
const QList<KodEtiketi>& izinDurumlari();     // IzinDurum: 0 / 1
QString etiket(const QList<KodEtiketi>& liste, int kod);   // "" when unknown
// Backup number of a terminal user entry: "Parmak 0".."Parmak 9", "Şifre", "Kart".
QString yedekAdi(int yedekNo);

// Status texts of a transfer row.
extern const char* const BaglantiKuruluyor;    // "Baglantı Kuruluyor"
extern const char* const BaglantiKurulamadi;   // "Bağlantı kurulamadı"
extern const char* const BilgilerAktariliyor;  // "Bilgiler Aktarılıyor..."
extern const char* const AktarimTamamlandi;    // "Aktarım Tamamlandı"
extern const char* const BaglantiKoptu;        // the link broke during the download
extern const char* const DosyayaYazilamadi;    // a file could not be written (lines kept aside)
extern const char* const BaskaIslemde;         // another run reads the terminal
extern const char* const AktarimDurduruldu;    // the run was stopped before this terminal finished
// The list ended but the terminal still holds new records: "N yeni kayıt cihazda kaldı".
QString kayitKaldi(int kalan);
} // namespace HarvesterMetinleri
