#pragma once
#include "SatirSablonu.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class CardTerminal;
class CihazTablosu;

struct AktarimAyarlari {
    SatirSablonu sablon;
    QString girisStr = QStringLiteral("1");
    QString cikisStr = QStringLiteral("0");
    bool yedekleriAl = false;   // "Cihazlardan yedekleri al": all stored records, optional date range
    QDate baslangic, bitis;     // the range (null: open)
    QString kayitDosyasi;       // output file
    QString yedekDosyasi;       // today's backup file
    QString kurtarmaKlasoru;    // where lines go that cannot reach their file
};

// The result of one run: what the terminals did and what could not be written.
struct AktarimSonucu {
    bool cihazSecilmedi = false;   // no row ticked: nothing was done
    int satirSayisi = 0;           // lines written (or kept in a recovery file)
    int basarisizCihaz = 0;        // terminals not reached, broken off, or whose lines missed a file
    QStringList hatalar;           // file errors and where their lines were kept, for the user
    QList<QPair<int, int>> cihazlar;   // each ticked row with the number of lines it gave
    bool basarili() const { return !cihazSecilmedi && basarisizCihaz == 0 && hatalar.isEmpty(); }
};

// The transfer ("Bilgileri Aktar"): every ticked terminal in list order, its records as lines
// appended to the output file and today's backup file. Each terminal's lines are written and
// flushed as soon as its download ends (also when it broke off), so a record the terminal no
// longer counts as new is never only in memory when the run stops.
class HareketAktarimi {
public:
    HareketAktarimi(CardTerminal& terminal, CihazTablosu& cihazlar, AktarimAyarlari ayarlar);

    // Called whenever a row's progress or status changed (the window lets pending events run).
    std::function<void()> olayIsle;

    AktarimSonucu calistir();
    // Ends the run after the terminal being read (its download always completes, as the records it
    // sent are no longer new there); later terminals are left alone.
    void durdur() { m_durdur = true; }

    // Day number of a date (days since 1899-12-30); 0 for a null date.
    static int gunNo(const QDate& d);

private:
    struct Cikti;
    bool terminaliAktar(int satir, Cikti& cikti, AktarimSonucu& sonuc);
    void yaz(const QString& satirlar, AktarimSonucu& sonuc);
    void durumYaz(int satir, const char* aciklama, int ilerleme = -1);

    CardTerminal& m_t;
    CihazTablosu& m_cihazlar;
    AktarimAyarlari m_a;
    bool m_durdur = false;
};
