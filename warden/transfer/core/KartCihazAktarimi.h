#pragma once
#include "TransferAyarlari.h"
#include "TransferIsleme.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class CardTerminal;
class Db;

// Download of the logs stored in card and fingerprint terminals (the ticked rows of
// access_cihazlar) into cihaz_hareket, the day's backup file "Harvester/Backup/yyyy-mm-dd.txt"
// and then access_transfer (TabloKayit) or the transfer file.
//
// Each terminal's records are written to cihaz_hareket as soon as that terminal is read (in
// multi-row statements), so a terminal that dies in the middle leaves what it delivered stored,
// and the run goes on with the next terminal.

// One terminal as a run uses it (a row of access_cihazlar).
struct KartCihazi {
    int id = 0;
    int cihazNo = 0;
    QString adi;
    int baglantiTipi = 1;   // 1 Ethernet, 2 serial port, 3 USB
    int makineNo = 1;
    int ipPort = 0;
    int seriPortNo = 0;
    int baudRate = 115200;
    QString ipAdres;        // at most 20 characters
    int parola = 0;         // Parola read as a decimal number (0 when not one)
    int girisCikisDurum = 0;   // 0 the record decides, 1 entry, 2 exit
};

struct KartIndirmeSecenekleri {
    // "Cihazlardan yedekleri al": every stored record instead of the new ones, optionally
    // limited to a date range (an invalid bound is open).
    bool tumKayitlar = false;
    QDate baslangic, bitis;
};

struct CihazIndirmeSonucu {
    enum Durum { Baglanamadi, Tamamlandi, YaridaKaldi, Durduruldu };
    KartCihazi cihaz;
    Durum durum = Baglanamadi;
    int teslim = 0;    // records the terminal delivered (valid or not)
    int gecerli = 0;   // records stored
};

struct KartIndirmeSonucu {
    bool basarili = true;
    QString hata;                        // what ended the run
    QList<CihazIndirmeSonucu> cihazlar;  // in download order
    int yedegeYazilan = 0;               // lines added to the backup file
    bool transferDosyasiYazilamadi = false;   // TabloKayit off: rows kept for the next run
};

using KartCihaziUretici = std::function<std::unique_ptr<CardTerminal>()>;

// The terminal rows of a run, ticked ones only, by CihazNo.
bool SeciliKartCihazlari(const Db& db, QList<KartCihazi>& cihazlar, QString* hata);
// The current row of the terminal screen by id (any row).
bool KartCihaziOku(const Db& db, int id, KartCihazi& cihaz, QString* hata);

// The whole download run.
KartIndirmeSonucu KartCihazlarindanIndir(const Db& db, const TransferAyarlari& ayarlar,
                                         const KartIndirmeSecenekleri& secenekler, const KartCihaziUretici& uretici,
                                         const TransferGozlemci& gozlemci = {});

// The day's download backup file.
QString IndirmeYedegi(const QString& programKlasoru, const QDate& gun);

// Status texts of a terminal row.
namespace KartDurumMetni {
inline const char* const Kuruluyor = "Bağlantı kuruluyor";
inline const char* const Kurulamadi = "Bağlantı Kurulamadı";
inline const char* const Aktariliyor = "Bilgiler Aktarılıyor...";
inline const char* const Tamamlandi = "Aktarım Tamamlandı";
inline const char* const YaridaKaldi = "Bağlantı Koptu";
inline const char* const Durduruldu = "Aktarım Durduruldu";
} // namespace KartDurumMetni

// Maintenance of the current terminal (connection with 115200 baud whatever Baudrate says,
// machine number as stored). Each connects, does its work and closes the link; false when the
// connection could not be made.
namespace KartCihaziBakim {
bool baglan(CardTerminal& t, const KartCihazi& c);
bool baglantiTest(CardTerminal& t, const KartCihazi& c);
// Every user entry gets privilege 0.
bool yetkilileriSil(CardTerminal& t, const KartCihazi& c);
bool hareketleriSil(CardTerminal& t, const KartCihazi& c);
// The clock: KartCihazSaati (terminals/core) and its dialog TZamanAyarForm.
} // namespace KartCihaziBakim
