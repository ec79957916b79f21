#pragma once
#include <QList>
#include <QString>

// Logic of the personnel picker that needs no window.

// The card range of the picker, shared by all its openings while the program runs.
struct KartAraligi {
    QString baslangic;
    QString bitis;
    bool ayarli() const { return !baslangic.isEmpty() && !bitis.isEmpty(); }
    void temizle() { baslangic.clear(); bitis.clear(); }
    // Double-click on a person: narrow to the person's card (first 20 characters), or widen
    // again when the range already is that card.
    void ciftTikla(const QString& kartNo);
};
KartAraligi& paylasilanKartAraligi();

// A person the picker returns.
struct SecilenPersonel {
    QString id;
    QString kartNo;
};

// Card number as a whole number for result format 1: "00123" -> 123, "A12" -> 0.
qint64 kartNoSayi(const QString& kartNo);

// Format 0: ('3','7') or ('') for none; format 1: 12,15,40 or "" for none.
QString personelSecimSonucu(int format, const QList<SecilenPersonel>& satirlar);
