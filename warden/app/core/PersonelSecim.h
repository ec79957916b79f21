#pragma once
#include <QList>
#include <QString>

#include "AlanFiltresi.h"

class Db;
class QSqlQuery;
struct GruplamaTipi;

// Logic of the personnel picker that needs no window.

// The card range of the picker, shared by all its openings while the program runs.
struct KartAraligi {
    QString baslangic;
    QString bitis;
    bool ayarli() const { return !baslangic.isEmpty() && !bitis.isEmpty(); }
    void temizle() {
        baslangic.clear();
        bitis.clear();
    }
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

// The code lists of the picker, in the order they stand in the dialog: the hidden accounting
// group list (never filled), company, department, section, other codes 1 to 3.
struct SecimKodListesi {
    const char* etiket;       // designed label
    const GruplamaTipi* grup; // its table and personel column
    bool doldurulur;          // false for the accounting groups
};
const QList<SecimKodListesi>& secimKodListeleri();

// One entry of a code list: what the user reads and the id the filter compares.
struct KodSecenegi {
    QString id;
    QString ad;
};
// The rows of the list's code table in the table's order (by id). False with *hata when the
// statement fails.
bool KodSecenekleriniOku(const Db& db, const SecimKodListesi& liste, QList<KodSecenegi>* secenekler,
                         QString* hata = nullptr);

// The permitted personnel of the login state (its personnel query). False with *hata when the
// statement fails; an empty query lists nobody.
bool IzinliPersoneliOku(const Db& db, const QString& personelSorgusu, QSqlQuery* q, QString* hata = nullptr);

// The picker's filters as data: groups joined by AND, each an OR of conditions on personel
// columns. The dialog hands them to its grid's in-memory filter (GridFilterProxy::setFieldFilter).

// The code filter: the card range when it is set, then per code list with ticked entries
// (same order as secimKodListeleri(); an empty list means "Tümü") an OR of its column = id.
QList<AlanKosulGrubu> KodFiltresi(const KartAraligi& aralik, const QList<QStringList>& isaretliKodlar);
// The search: KartNo, Adi or Soyadi LIKE %text% (as typed); no group when the text is blank.
QList<AlanKosulGrubu> AramaFiltresi(const QString& metin);
// Exactly the persons of these card numbers (the selected rows on "Tamam").
QList<AlanKosulGrubu> KartFiltresi(const QStringList& kartlar);
