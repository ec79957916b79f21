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
    QString tabloBasligi;   // the window's name for the table ("Kart Tanımları")
    int personelId = 0;
    QString kisi;           // the person it is about: "card  name surname" ("" when none or gone)
    QString alanlarJson;    // the fields as stored
    QString alanlar;        // as one line by captions: "Adı: Ali → Veli; Diğer Kart No: (boş) → 5105"
    QString aciklama;
};

// One field of a change as the screen shows it: caption, value before and after ("(boş)" for an
// empty value; "" on the side that did not exist, an insert's before or a deletion's after).
struct AlanDegeri {
    QString alan, baslik, eski, yeni;
};

// False with *hata: the refusal text without the permission, or the server's error.
bool oku(const Db& db, const GirisDurumu& giris, const Filtre& f, QList<Satir>* sonuc, QString* hata);
// The users and tables that appear in the trail (the screen's filter choices).
QStringList kullanicilar(const Db& db, QString* hata);
QStringList tablolar(const Db& db, QString* hata);
// The stored JSON of the fields, by the fields' captions when the table is given (raw names
// otherwise). For a change (islem "Değiştir") a field that was empty reads "(boş) → new".
QList<AlanDegeri> alanDegerleri(const QString& json, const QString& tablo = {}, const QString& islem = {});
// The same as one readable line.
QString alanlarMetni(const QString& json, const QString& tablo = {}, const QString& islem = {});

} // namespace IslemKayitlari
