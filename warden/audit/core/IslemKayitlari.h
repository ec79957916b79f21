#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Db;
struct GirisDurumu;

// Reading the audit trail for the "İşlem Kayıtları" screen. Only a user with the IslemKayitlari
// permission (only full-right users unless a level grants it) may read it; everyone else is
// refused here, whatever screen or command asks.
namespace IslemKayitlari {

inline const char* const Izin = "IslemKayitlari";

struct Filtre {
    QString kullanici;      // exact user name; empty: all
    QDate baslangic, bitis; // inclusive days; invalid: open
    QString tablo;          // exact table; empty: all
    int personelId = 0;     // rows about this person; 0: all
    int enFazla = 10000;    // newest rows first, at most this many
};

struct Satir {
    qint64 id = 0;
    QDateTime zaman;
    QString kullanici, bilgisayar, program, islem, tablo, satirId;
    int personelId = 0;
    QString alanlar;        // "Adi: Ali → Veli; Parola: (değişti)"
    QString aciklama;
};

// False with *hata: the refusal text without the permission, or the server's error.
bool oku(const Db& db, const GirisDurumu& giris, const Filtre& f, QList<Satir>* sonuc, QString* hata);
// The users and tables that appear in the trail (the screen's filter choices).
QStringList kullanicilar(const Db& db, QString* hata);
QStringList tablolar(const Db& db, QString* hata);
// The stored JSON of the fields as one readable line.
QString alanlarMetni(const QString& json);

} // namespace IslemKayitlari
