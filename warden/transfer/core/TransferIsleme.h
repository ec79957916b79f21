#pragma once
#include <QString>
#include <QVariant>
#include <functional>

class Db;

// Turning staged rows of access_transfer into passes of access_hareketler.
//
// A row is resolved in this order; the first check that fails marks it with its HataNo and it
// stays staged for correction: 1 date or time, 2 unknown card (KartNo or KartNo2, with the zero
// padding retries), 4 unknown terminal, 5 the terminal's door group missing, 3 a direction that
// no pass can hold (outside -128..127). A resolved row writes its pass, or, when the same pass
// (person, date, time, terminal, direction) exists, only resets its ElleGiris, and the staged row
// is deleted. Every staged row is taken up by every run whatever its HataNo.

// One staged row as the run copies it (all texts).
struct THareketItem {
    QString Id, KartNo, Tarih, Saat, CihazNo, GCdurum, NedenKodu;
};

// The three run counters the staging screen shows.
struct TransferSayaclari {
    int dosyadanAlinan = 0;   // lines taken from the transfer file
    int hatali = 0;           // rows marked with an error in this run
    int islenen = 0;          // rows processed in this run
};

// What a long run reports to its caller between items (screens update and stay responsive).
struct TransferGozlemci {
    std::function<void(int yapilan, int toplam)> ilerleme;
    std::function<void()> olayIsle;
    // Asked between items; true stops the run after the rows done so far (download runs).
    std::function<bool()> durdur;
    // Told how long each stage of the fast form took (milliseconds), for the benchmarks.
    std::function<void(const char* asama, double ms)> asama;

    void bildir(int yapilan, int toplam) const {
        if (ilerleme) ilerleme(yapilan, toplam);
        if (olayIsle) olayIsle();
    }
    bool durdurulsun() const { return durdur && durdur(); }
    void sure(const char* ad, double ms) const {
        if (asama) asama(ad, ms);
    }
};

enum class IslemeBicimi {
    SatirSatir,   // a statement per check and change, row after row (the reference form)
    Hizli,        // cards, terminals and door groups loaded once, writes in batches
};

// The processing run over the rows staged now. Returns false on a database error: rows done
// before it have their passes and are deleted, the rest stay staged for the next run (a row whose
// pass was written but which was not yet deleted is then found as a duplicate: only confirmed).
// The fast form deletes on a second connection to the same server while it writes (SilmeKuyrugu).
bool TransferIsle(const Db& db, TransferSayaclari& sayac, IslemeBicimi bicim = IslemeBicimi::Hizli,
                  const TransferGozlemci& gozlemci = {}, QString* hata = nullptr);

// Moves every row of cihaz_hareket into access_transfer (card number = padded enrolment number,
// date "yyyy/mm/dd", direction "0" for exit and "1" otherwise), then deletes exactly the moved rows
// and resets the auto-increment. Rows added meanwhile stay. No table lock: plain statements that
// work the same on every server of a cluster. The rows are first marked (AktarimNo) and each copy
// keeps its source's key (access_transfer.KaynakNo, unique): a run killed anywhere in the copy is
// completed by the next download or processing run without staging a row twice.
bool CihazHareketleriniAktar(const Db& db, QString* hata = nullptr);
// The marking step alone: the rows present now get a new mark, which is returned ("" on failure).
QString CihazHareketleriniIsaretle(const Db& db, QString* hata = nullptr);
// Stages and deletes the rows a killed copy left marked (nothing when there are none).
bool YarimKalanAktarimiTamamla(const Db& db, QString* hata = nullptr);

// Deletes those rows of cihaz_hareket and resets the auto-increment.
bool CihazHareketleriniSil(const Db& db, const QVariantList& idler, QString* hata);

// The grid texts of the HataNo codes ("" for 0 and unknown codes).
QString HataNoMetni(int hataNo);
