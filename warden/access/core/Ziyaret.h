#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

class Db;
class QSqlQuery;
class PersonelErisimi;

// One visit (a Ziyaretler row) as the visit record edits it. A null Bitis is an empty end.
struct Ziyaret {
    int id = -5;                 // -5: new, not yet saved
    QString kartNo;
    QDateTime basla;
    QDateTime bitis;
    int cikisDurum = 0;          // 0 inside, 1 exit done
    int kartIade = 0;            // 1 card returned
    QString ziyaretciAdi, kimlikNo, plakaNo, ziyaretciFirma, telefon;
    int ziyaretciSayisi = 0;
    int ziyaretEdilen = 0;       // personel.id
    // ZiyaretEdilenFirma and ZiyaretEdilenDepartman are never written here (they keep their
    // default 0): the company and department choosers only narrow the person choosers.
    QString aciklama;
};

// A person who may be visited, as the two person choosers of the visit record list them.
struct ZiyaretEdilenKisi {
    int id = 0;
    QString adi, soyadi;
    int kurum = 0, departman = 0;
    QString kurumAdi, departmanAdi;   // the company's and department's names
};

// An id and its name, for the choosers and look-ups of the visit screens.
struct KodAdi {
    int id = 0;
    QString adi;
};

// One terminal row of a visit: which terminal the visitor's card may pass and when.
struct ZiyaretCihazi {
    int cihazNo = 0;
    int izin = 0;                // 1 allowed
    QTime basla{0, 0, 0};
    QTime bitis{23, 59, 0};
};

// Working state of the visit record between its openings.
struct ZiyaretCalismaDurumu {
    int ziyaretNo = -5;          // visit being edited; -5 for a new, unsaved visit
    QString hatirlananKart;      // the card the visit had when opened or last saved
};

namespace ZiyaretIslem {

// The visit list of the visitor panel and the visitor movements, newest start first, with the
// visited person's name ("Adi  Soyadi" in ZiyaretEdilenAdi, "Adi Soyadi" in ZiyaretEdilenPersonel),
// the visited company's name (Firma) and the start day as "yyyy-MM-dd" (BaslaGun) for the
// date filter.
QString ListeSorgusu();
// Runs it into q (for a read-only grid model).
bool ListeAc(const Db& db, QSqlQuery& q, QString* hata = nullptr);

// A new visit starting now (from Clock), truncated to the whole minute; every terminal with the
// permission off and the window 00:00–23:59.
Ziyaret YeniZiyaret();
bool YeniCihazListesi(const Db& db, QList<ZiyaretCihazi>& liste, QString* hata = nullptr);
// The stored terminal rows of a visit, one per terminal.
bool CihazListesi(const Db& db, int ziyaretId, QList<ZiyaretCihazi>& liste, QString* hata = nullptr);

// The persons the user may see (the permitted personnel), unsorted.
bool ZiyaretEdilebilirKisiler(const Db& db, const PersonelErisimi& erisim, QList<ZiyaretEdilenKisi>& liste,
                              QString* hata = nullptr);
// The persons of the company and department chosen (0: any), plus the visited person whatever
// they are, so that a narrowed list never loses the stored choice.
QList<ZiyaretEdilenKisi> KisileriDaralt(const QList<ZiyaretEdilenKisi>& liste, int firma, int departman,
                                        int ziyaretEdilen);
// The companies and departments of the "Ziyaret Edilen" choosers, by name.
bool Firmalar(const Db& db, QList<KodAdi>& liste, QString* hata = nullptr);
bool Departmanlar(const Db& db, QList<KodAdi>& liste, QString* hata = nullptr);
// Terminal names by CihazNo.
bool CihazAdlari(const Db& db, QList<KodAdi>& liste, QString* hata = nullptr);

// Reads one visit; false when it is missing or the read fails (*hata says which).
bool Oku(const Db& db, int ziyaretId, Ziyaret& z, QString* hata = nullptr);

// Whether the card choice is offered: for every open visit (its own card, a free card, or a
// visit whose card went elsewhere meanwhile), never for a closed one.
bool KartSecilebilir(const Ziyaret& z);

// "Tümü", "Hiçbiri", "Diğerleri" on the terminal rows.
void HepsineIzin(QList<ZiyaretCihazi>& liste, int izin);
void IzinleriTersle(QList<ZiyaretCihazi>& liste);

// The save of the visit record: reopens a closed visit whose end was cleared (taking its card
// again when the card is free), writes the visit, moves the card when it changed, and creates
// (first save) or updates the terminal rows. Afterwards durum holds the saved visit's number
// and card. Steps done before a failure stay done; false with *hata.
bool Kaydet(const Db& db, ZiyaretCalismaDurumu& durum, Ziyaret& z, QList<ZiyaretCihazi>& cihazlar,
            QString* hata = nullptr);

// The exit: the visit is closed, the card marked returned, the end set to now (Clock) when it is
// empty, and the card released when it is still lent to this visit. z is re-read afterwards.
bool CikisYap(const Db& db, int ziyaretId, Ziyaret* z = nullptr, QString* hata = nullptr);

// "Çıkış Yap" in the visit record: the record's pending edits are saved first (an end typed in the
// record among them), then the exit closes the visit, so a typed end stays and only an empty end
// becomes now. z is re-read afterwards.
bool KaydetVeCikisYap(const Db& db, ZiyaretCalismaDurumu& durum, Ziyaret& z, QList<ZiyaretCihazi>& cihazlar,
                      QString* hata = nullptr);

// Deletes a visit. A card still lent to it goes back to the pool; its terminal rows stay.
bool Sil(const Db& db, int ziyaretId, QString* hata = nullptr);

} // namespace ZiyaretIslem
