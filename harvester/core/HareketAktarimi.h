#pragma once
#include "SatirSablonu.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class CihazTablosu;
class Terminaller;

struct AktarimAyarlari {
    SatirSablonu sablon;
    QString girisStr = QStringLiteral("1");
    QString cikisStr = QStringLiteral("0");
    bool yedekleriAl = false;   // "Cihazlardan yedekleri al": all stored records, optional date range
    QDate baslangic, bitis;     // the range (null: open)
    QString kayitDosyasi;       // output file
    QString yedekDosyasi;       // today's backup file
    QString kurtarmaKlasoru;    // where lines go that cannot reach their file
    QString teslimDosyasi;      // the last batch written per terminal (TeslimKaydi.h); empty: none kept
    QString kilitKlasoru;       // the program folder, where the run's lock files go; empty: no locks
};

// The result of one run: what the terminals did and what could not be written.
struct AktarimSonucu {
    bool cihazSecilmedi = false;   // no row ticked: nothing was done
    bool klasorYok = false;        // the output file's folder is missing: nothing was done (see hatalar)
    bool dosyaMesgul = false;      // another run writes the output file: nothing was done (see hatalar)
    int satirSayisi = 0;           // lines made (written to the output file or kept in a recovery file)
    int dosyayaYazilan = 0;        // lines that reached the output file itself
    QList<QPair<QString, int>> kurtarilan;   // recovery files of the output file's lines, lines in each
    int basarisizCihaz = 0;        // terminals not reached, broken off, or whose lines missed a file
    QStringList hatalar;           // file errors and where their lines were kept, for the user
    QList<QPair<int, int>> cihazlar;   // each ticked row with the number of lines it gave
    bool basarili() const {
        return !cihazSecilmedi && !klasorYok && !dosyaMesgul && basarisizCihaz == 0 && hatalar.isEmpty();
    }
};

// The transfer ("Bilgileri Aktar"): every ticked terminal in list order, its records as lines
// appended to the output file and today's backup file. The lines of each batch the terminal sent
// are written and flushed to both files before the next batch is asked for (asking for it tells the
// terminal the records were taken), so a killed run never leaves a record that is neither in the
// files nor still new on the terminal. A terminal counts as done only when its list ended and it
// holds no new record any more.
//
// A terminal that keeps no "delivered" flag of its own reads from the mark kept for it in the
// Teslim file (TeslimKaydi.h); the mark after a batch is stored with the batch's records, after
// its lines were flushed. "Cihazlardan yedekleri al" leaves the mark alone: it collects nothing new.
//
// One worker per terminal and per output file: the run holds a lock file for the output file and
// one for the terminal it reads (KlasorKilidi, in the program folder). A second run on the same
// output file waits up to half a minute and then says who holds it; a terminal another run reads
// is left to it and reported.
class HareketAktarimi {
public:
    HareketAktarimi(Terminaller& terminaller, CihazTablosu& cihazlar, AktarimAyarlari ayarlar);

    // Called whenever a row's progress or status changed (the window lets pending events run).
    std::function<void()> olayIsle;

    AktarimSonucu calistir();
    // Ends the run after the terminal being read (its download completes: a batch written but not
    // yet confirmed to the terminal would come again next time); later terminals are left alone.
    void durdur() { m_durdur = true; }

    // Day number of a date (days since 1899-12-30); 0 for a null date.
    static int gunNo(const QDate& d);

private:
    struct Cikti;
    bool terminaliAktar(int satir, Cikti& cikti, AktarimSonucu& sonuc);
    // Appends a batch's lines to both files (or their recovery files); false when the output
    // file's lines could be kept nowhere (the batch must then not be confirmed to the terminal).
    bool yaz(Cikti& cikti, AktarimSonucu& sonuc);
    void durumYaz(int satir, const char* aciklama, int ilerleme = -1);

    Terminaller& m_t;
    CihazTablosu& m_cihazlar;
    AktarimAyarlari m_a;
    bool m_durdur = false;
    QHash<QString, QString> m_kurtarma;   // file -> its recovery file in this run
};
