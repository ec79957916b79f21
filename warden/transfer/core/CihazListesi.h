#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

class Db;

// The terminal list of the download windows (access_cihazlar).
namespace CihazListesi {

enum class Secim { Tumu, Hicbiri, Tersi };   // "Tümünü Seç", "Tümünü Kaldır", "Diğerlerini Seç"
bool secimDegistir(const Db& db, Secim s, QString* hata);
// Opening a download window: every terminal's Durum and TransferDurumu back to 0 and its status
// text empty (the last run's "Aktarım Tamamlandı" would read as this run's).
bool durumlariSifirla(const Db& db, QString* hata);
// The values of a new terminal: Ethernet, the terminals' own protocol over TCP on port 4370 (face
// terminals: their protocol on 9922), machine 1, ticked,
// direction from the record, CihazNo the next after the highest present (1 when none) and Adi
// "Cihaz" + number. A taken number is refused on saving (CihazNoHatasi, as on the terminal screen).
QHash<QString, QVariant> yeniCihaz(const Db& db, bool face);

inline const char* const TabloAdi = "access_cihazlar";
// Choices of the terminal dialog and grids.
QList<QPair<int, QString>> baglantiTipleri();   // 1 Ethernet, 2 Comm Port, 3 USB Bağlantısı
QList<QPair<int, QString>> girisCikisDurumlari();   // 0 Giriş / Çıkış, 1 Giriş, 2 Çıkış

} // namespace CihazListesi

// The staging grid: rows that failed (a fixed condition of the screen's table model).
namespace BekleyenSatirlar {
inline const char* const TabloAdi = "access_transfer";
inline const char* const HataliFiltresi = "HataNo <> 0";
QList<QPair<int, QString>> hataKodlari();   // 1..5 with their grid texts
// Every staged row waits for the next processing run (the grid shows only the failed ones); -1 on error.
int sayi(const Db& db, QString* hata);
} // namespace BekleyenSatirlar
