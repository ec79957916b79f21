#pragma once
#include "TransferAyarlari.h"
#include "TransferIsleme.h"

#include <QList>
#include <QString>

class Db;

// Face terminals through the face library (libHwDevComm.so, function HwDev_Execute), loaded at
// run time from the folder where it was found, once per command.
namespace FaceKutuphanesi {
// The program folder when it holds the library, else its "Harvester" subfolder when that does;
// empty when neither does.
QString bul(const QString& programKlasoru);
// Sends one command; the result text, empty when the library or its function is missing.
QString calistir(const QString& klasor, const QString& cihazMetni, const QString& komut);
// "DeviceInfo(dev_id = "0" dev_type = "HW_HDCP" comm_type = "ip" ip_address = "…" port_number = "…"
// password = "…")"; the password only when Parola reads as a non-zero number.
QString cihazMetni(const QString& ipAdres, const QString& port, const QString& parola);
// The value of an attribute: the text after the first `name="` up to the next double quote.
QString deger(const QString& metin, const QString& ad);
// Test and administrator removal: the first quoted value after the first "result" is "success".
bool basarili(const QString& sonuc);

inline const char* const KayitlariAl = "GetRecord(start_time=\"1900-01-01 00:00:00\" end_time=\"2099-12-31 24:00:00\")";
inline const char* const KayitlariSil = "DeleteAllRecord()";
inline const char* const CihazBilgisi = "GetDeviceInfo()";
inline const char* const YoneticileriKaldir = "InitDeviceAdmin()";
} // namespace FaceKutuphanesi

// One face terminal (a row of access_cihazlar).
struct FaceCihazi {
    int id = 0, cihazNo = 0, baglantiTipi = 1, girisCikisDurum = 0;
    bool secili = false;
    QString adi, ipAdres, port, parola;
    QString cihazMetni() const;
};

struct FaceCihazSonucu {
    // Mesgul: another worker reads the terminal (mesgul says who); nothing was read here.
    enum Durum { Atlandi, Baglanamadi, Tamamlandi, Mesgul };
    FaceCihazi cihaz;
    Durum durum = Atlandi;
    QString mesgul;
    int satir = 0;          // lines written
    bool silindi = false;   // the terminal's records were erased
};

struct FaceIndirmeSonucu {
    bool basarili = true;
    QString hata;
    QList<FaceCihazSonucu> cihazlar;
};

bool FaceCihaziOku(const Db& db, int id, FaceCihazi& c, QString* hata);

// The face download run: every ticked Ethernet terminal in id order; lines
// "%3.3d,%6.6d,%d,%s" to the day's backup file and the transfer file, then (AktarimdanSonraSil)
// the terminal's records erased, only after both files hold its lines.
FaceIndirmeSonucu FaceCihazlarindanIndir(const Db& db, const TransferAyarlari& ayarlar, const QString& kutuphaneKlasoru,
                                         const TransferGozlemci& gozlemci = {});

// False when a GetRecord result ends in a record instead of its closing line: it was cut short,
// and the records after the cut were never seen, so the terminal must keep them.
bool FaceSonucuTam(const QString& sonuc);

// The record lines of one GetRecord result (also used by tests and benchmarks).
QStringList FaceSatirlari(const QString& sonuc, int cihazNo, int girisCikisDurum, int faceDurumTip, int* kontrolEdilen = nullptr);
