#pragma once
#include "BellekTablosu.h"

#include <QString>

class CardTerminal;
class Terminaller;

// One row of Harvester's terminal list.
struct Cihaz {
    int recId = 0;
    int cihazNo = 0;            // written into the record lines
    QString cihazAdi;           // up to 30 characters
    int makineNo = 1;           // machine number of every terminal call
    int baglantiTipi = 1;       // 1 Ethernet, 2 Comm Port, 3 USB
    QString ipAdres;            // up to 20 characters
    QString parola;             // up to 10 characters; used as a number
    int port = 5005;            // TCP port, or serial port number for Comm Port
    int isaret = 1;             // 1: selected for the transfer
    int durum = 0;              // kept, not used
    QString aciklama;           // status text of the last transfer
    int transferDurumu = 0;     // progress 0..100
    int comportNo = 0;          // kept, not used
    int gcTip = 0;              // 0 from the terminal's state, 1 always entry, 2 always exit
    int protokol = 0;           // 0 our own protocol, 1 the terminals' own over TCP, 2 over UDP

    bool operator==(const Cihaz&) const = default;
};

// A new row as "Cihaz Ekle" makes it: the terminals' own protocol over TCP on port 4370.
Cihaz yeniCihaz(int cihazNo);

// Connects the object of the row's protocol to this terminal by its connection type (any open
// link is closed first) and returns it. nullptr when the type or protocol is unknown or the
// terminal does not answer.
CardTerminal* cihazaBaglan(Terminaller& t, const Cihaz& c);

// The terminal list in memory, saved as a whole to Cihazlar.Dat.
class CihazTablosu : public BellekTablosu<Cihaz> {
public:
    explicit CihazTablosu(QObject* parent = nullptr);

    static constexpr int DosyaSurumu = 1;
    static const char* const DosyaBicimi;   // "Harvester.Cihazlar"

    // Loads the file: a missing file gives an empty list; a damaged one is refused (hata says
    // why and where its copy was put) and the list stays empty. Progress and status are reset.
    bool yukle(const QString& yol, QString* hata = nullptr);
    // Saves the whole list. An empty list is never written over a file that was refused.
    bool kaydet(QString* hata = nullptr);
    QString dosyaYolu() const { return m_yol; }

    int ekle(Cihaz c);              // assigns recId; returns the row
    int sonrakiCihazNo() const;     // highest number + 1
    int satirBul(int cihazNo) const;   // -1 when absent
    void durumlariSifirla(bool aciklamaDa);

private:
    QString m_yol;
    bool m_reddedildi = false;
    QString m_yazmaEngeli;   // set while a refused file without a copy is in place
    int m_sonRecId = 0;
};
