#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

class Db;
class PersonelErisimi;

// The muster list ("İçeridekiler"): who is inside now, derived from the passes.
//
// An area is a door group, or the whole site (area 0). A person is inside an area when the last
// allowed pass there since the start of the window is an entry; for the whole site, when the
// last allowed pass anywhere is one. The window starts at midnight today, or that many hours back
// when the site sets IceridekilerSaat in genel_ayarlar (night shifts), or at a given time. A
// visitor counts the same way through the visitor passes while the visit is open, listed with the
// host. Whoever entered an area that has no exit reader (no terminal of the door group reads
// exits) cannot be seen to leave: listed apart as "çıkışı bilinmeyen".
//
// Visibility: only persons the user may see (PersonelGor of their group) are listed and counted;
// visitors only with the visitor permission. The counts are those of the list the user gets.
namespace Iceridekiler {

constexpr int TumTesis = 0;                        // the whole site as an area
inline const char* const SaatAyari = "IceridekilerSaat";
inline const char* const TumTesisAdi = "Tüm Tesis";

struct Kisi {
    int bolge = 0;              // door group id, TumTesis for the site
    QString bolgeAdi;
    bool ziyaretci = false;
    int id = 0;                 // personel id, or the visit id of a visitor
    QString kartNo, adi, soyadi;
    int sirketId = 0, departmanId = 0;
    QString sirket, departman;
    QString evSahibi;           // a visitor's host ("Adı Soyadı")
    QDateTime giris;            // the entry that put them inside
    bool cikisiBilinmeyen = false;
    QString anahtar() const;    // "P12" / "Z7": one person across areas (for the roll call)
};

struct Secenek {
    QDateTime simdi;            // "now" (from the clock)
    QDateTime baslangic;        // start of the window; invalid: from the site setting
    int bolge = -1;             // -1: every door group and the site; otherwise that area only
    bool ziyaretciler = true;   // the user may see visitors
};

// The window start for the site setting: midnight today, or `saat` hours back when saat > 0.
QDateTime pencereBaslangici(const QDateTime& simdi, int saat);
// "--since HH:MM": the latest such time not after now (yesterday's when it is still to come).
QDateTime saattenBaslangic(const QDateTime& simdi, const QString& hhmm, bool* ok);

// The list, ordered by area (site first, then door groups by name), then surname, name. False
// with *hata on a database error, or when s.bolge names a door group that does not exist. `alanlar` (when given) gets the areas
// with their names, site first, then door groups by name.
bool listele(const Db& db, const PersonelErisimi& erisim, const Secenek& s, QList<Kisi>* sonuc, QString* hata,
             QList<QPair<int, QString>>* alanlar = nullptr);


// How many persons (and visitors) the list holds: one who is inside several areas counts once.
int kisiSayisi(const QList<Kisi>& liste);

// Exports: CSV (UTF-8, ";" separated: area, card, name, surname, department, entry time) and an
// HTML page (printed, or turned into PDF by the report engine).
QByteArray csv(const QList<Kisi>& liste);
QString html(const QList<Kisi>& liste, const QDateTime& simdi);

} // namespace Iceridekiler
