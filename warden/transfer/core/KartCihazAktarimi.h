#pragma once
#include "TransferAyarlari.h"
#include "TransferIsleme.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "CardTerminal.h"
class Db;

// Download of the logs stored in card and fingerprint terminals (the ticked rows of
// access_cihazlar) into cihaz_hareket, the day's backup file "Harvester/Backup/yyyy-mm-dd.txt"
// and then access_transfer (TabloKayit) or the transfer file.
//
// One worker per terminal: a terminal another program or computer is reading (IsKilidi) is left
// to it and reported as Mesgul. The backup lines and the move take exactly the rows this run
// marked, so two runs never write a record twice.
//
// Each batch of records a terminal sends is written to cihaz_hareket (one multi-row statement)
// before the next batch is asked for, which is what confirms the batch to the terminal: a terminal
// that dies in the middle, or a run that is killed, leaves every record either stored or still new
// on the terminal, and the run goes on with the next terminal. A terminal counts as read only when
// its list ended and it holds no new record any more.
//
// Terminals that keep no "delivered" flag of their own get the row's KayitIsareti before their list
// is read; the mark after a batch is written in the same step (one transaction on InnoDB) as the
// batch's rows, so a killed run neither loses nor doubles records. Reading all records
// ("Cihazlardan yedekleri al") leaves the mark alone: it collects nothing new.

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
    int protokol = 0;       // Protokol: 0 our own protocol, 1 the terminals' own over TCP, 2 over UDP
};

struct KartIndirmeSecenekleri {
    // "Cihazlardan yedekleri al": every stored record instead of the new ones, optionally
    // limited to a date range (an invalid bound is open).
    bool tumKayitlar = false;
    QDate baslangic, bitis;
};

struct CihazIndirmeSonucu {
    // KayitKaldi: the list ended but the terminal still holds new records (kalan). Mesgul: another
    // worker (program, computer) is reading the terminal; mesgul says who, nothing was read here.
    enum Durum { Baglanamadi, Tamamlandi, YaridaKaldi, Durduruldu, KayitKaldi, Mesgul };
    KartCihazi cihaz;
    Durum durum = Baglanamadi;
    int kalan = 0;     // new records left on the terminal after the download
    int teslim = 0;    // records the terminal delivered (valid or not)
    int gecerli = 0;   // records stored
    QString mesgul;    // Mesgul: who holds the terminal
};

struct KartIndirmeSonucu {
    bool basarili = true;
    QString hata;                        // what ended the run
    QList<CihazIndirmeSonucu> cihazlar;  // in download order
    int yedegeYazilan = 0;               // lines added to the backup file
    bool transferDosyasiYazilamadi = false;   // TabloKayit off: rows kept for the next run
};

// The terminal object for a row; nullptr when none can be made (the row counts as not reached).
using KartCihaziUretici = std::function<std::unique_ptr<CardTerminal>(const KartCihazi&)>;
// The object of the row's protocol, from the terminals' factory; nullptr for a value that names
// no protocol.
std::unique_ptr<CardTerminal> KartCihaziYap(const KartCihazi& c);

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
inline const char* const Mesgul = "Başka bir işlem aktarıyor";
// The list ended but the terminal still holds new records (fits Aciklama's 30 characters).
inline QString kayitKaldi(int kalan) { return QStringLiteral("%1 yeni kayıt cihazda kaldı").arg(kalan); }
} // namespace KartDurumMetni

// Maintenance of the current terminal (connection with 115200 baud whatever Baudrate says,
// machine number as stored). Each connects, does its work and closes the link.
namespace KartCihaziBakim {
// Yarim: connected, but the terminal did not do all of it (KartCihazBakimi's texts say what).
enum class BakimSonucu { Tamam, Baglanamadi, Yarim };
bool baglan(CardTerminal& t, const KartCihazi& c);
bool baglantiTest(CardTerminal& t, const KartCihazi& c);
// Every user entry gets privilege 0.
BakimSonucu yetkilileriSil(CardTerminal& t, const KartCihazi& c);
// An erased terminal starts its records afresh: the row's mark is cleared as well.
BakimSonucu hareketleriSil(const Db& db, CardTerminal& t, const KartCihazi& c, QString* hata = nullptr);
// The clock: KartCihazSaati (terminals/core) and its dialog TZamanAyarForm.
} // namespace KartCihaziBakim
