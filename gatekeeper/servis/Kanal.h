#pragma once
#include <QVariantList>
#include "TerminalFeedback.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class OnlineTerminal;
class QObject;

// Serial speed of a terminal's Baudrate code: 1 9600, 2 19200, 3 38400, 4 57600, 5 115200,
// any other code 0.
int BaudHizi(int kod);

// Where one channel connects, from its row of access_cihazlar.
struct KanalTanimi {
    int cihazNo = 0;
    int girisIndeksi = 0;     // position of the channel's entry in the panel's channel list
    bool ag = true;           // BaglantiTipi 1: network; otherwise serial
    QString ipAdres;          // first 20 characters of IpAdres
    int ipPort = 0;
    int seriPortNo = 1;
    int makineNo = 1;
    int baudKodu = 0;         // Baudrate read as a code (BaudHizi)
    bool aktif = true;        // Secim was 1 when the channel was made
    int protokol = 0;         // Protokol: 0 our own protocol, 1 the terminals' own over TCP, 2 over UDP
    int parola = 0;           // Parola read as a number: the comm key of the terminals' own protocol
};

// A channel's definition from a terminal row read as CihazNo, BaglantiTipi, IPPort, IpAdres, Secim,
// Baudrate, SeriPortNo, MakineNo, Protokol, Parola (the database's or the offline snapshot's; a
// shorter row is our own protocol without a key).
KanalTanimi kanalTanimi(const QVariantList& satir);

// What a channel needs from the panel. Everything here is called on the main thread: the
// channel hands it over through `sahip`'s event queue.
struct KanalSahibi {
    QObject* sahip = nullptr;  // lives on the main thread; receives the terminal's events too
    // State report: 1 connected, 2 not connected. The channel waits until it has run.
    std::function<void(int cihazNo, int durum)> durumRaporu;
    // The channel finished its final steps after a stop request.
    std::function<void(int cihazNo)> bitti;
    // Wires the terminal's identification event to the main thread's handler. Called on the
    // channel thread right after the terminal object was made.
    std::function<void(OnlineTerminal* terminal, int cihazNo)> olayBagla;
    // Makes the terminal object (on the channel thread); default: the terminals' factory by the
    // row's protocol.
    std::function<std::unique_ptr<OnlineTerminal>()> terminalYap;
    // Power the terminal off instead of only disconnecting at the end (CihazlariKapat).
    bool cihazlariKapat = false;
};

// One terminal's channel (TBaglantiKanal): a thread that owns the terminal's connection,
// connects, registers for events, probes every round (about ten seconds), reconnects, and
// reports each change of the connection state to the main thread.
class TBaglantiKanal : public QThread {
    Q_OBJECT
public:
    TBaglantiKanal(KanalTanimi tanim, KanalSahibi sahibi, QObject* parent = nullptr);
    ~TBaglantiKanal() override;   // terminates and waits when still running

    const KanalTanimi& tanim() const { return m_tanim; }
    int cihazNo() const { return m_tanim.cihazNo; }

    // Rounds are poll count × 20 − 1 slices of 50 ms apart (10: about ten seconds).
    void setYoklamaSayisi(int n) { m_yoklamaSayisi = n; }

    // Stop request: the channel ends after its final steps (disconnect or power off).
    void durdurmaIste();
    // Ends the channel at once, without the final steps (the connections are being re-made).
    void sonlandir();

    bool bagli() const { return m_bagli.load(); }
    bool bitti() const { return m_bitti.load(); }           // final steps done after a stop request
    void bittiIsaretiniTemizle() { m_bitti.store(false); }

    // The feedback target of this terminal, valid for the channel's whole life and beyond
    // (calls after the channel ended fail harmlessly).
    std::shared_ptr<TerminalFeedback> geriBildirim() const;

protected:
    void run() override;

private:
    class GeriBildirim;
    bool tur(OnlineTerminal& t, int& sonRapor);     // one round; false when terminated
    bool durumuBildir(int durum);                    // false when terminated while waiting
    bool bekle(int ms);                              // false when terminated while waiting
    void sonAdimlar(OnlineTerminal& t);

    KanalTanimi m_tanim;
    KanalSahibi m_sahibi;
    int m_yoklamaSayisi = 10;
    std::atomic<bool> m_durdur{false};
    std::atomic<bool> m_bagli{false};
    std::atomic<bool> m_bitti{false};
    bool m_koptu = false;          // the terminal reported its line dropped (channel thread only)
    int m_geriCekilmeMs = 0;       // wait before the next connect after a loss; 0: the normal round
    std::shared_ptr<GeriBildirim> m_geriBildirim;
};
