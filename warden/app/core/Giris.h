#pragma once
#include "GirisDurumu.h"

#include "Db.h"

#include <QSqlRecord>
#include <QString>

class AyarDosyasi;

// The login of Warden without its dialogs: what the dialog is filled with, what is written
// back after "Giriş", the connect, the user check and the building of the login state.

// The values the login dialog starts with (section Database of Ayarlar.ini); reading writes nothing.
struct GirisAyarlari {
    DbParams baglanti; // the working copy of the five connection values
    QString kullanici; // Kullanıcı
    bool parolaHatirla = false;
    QString parola; // the remembered password; empty unless ParolaHatırla is on
    bool otoLogin = false;
};
GirisAyarlari GirisAyarlariniOku(AyarDosyasi& ayarlar);

// After "Giriş": remembers the typed user name, and the password only while the box is on
// (otherwise the remembered password is erased).
void GirisBilgileriniYaz(AyarDosyasi& ayarlar, const QString& kullanici, bool parolaHatirla,
                         const QString& parola);

// The settings dialog's check of its input: server, database, account and password non-empty
// after trimming, and the port a whole number above 0. The port goes to *port.
bool VeritabaniAyarlariGecerli(const QString& sunucu, const QString& veritabani, const QString& kullanici,
                               const QString& parola, const QString& portMetni, int* port);

enum class GirisHatasi { Yok, Baglanti, KullaniciYok, ParolaHatali };

// The message and caption shown for a failed login (each ends the program).
struct GirisMesaji {
    QString baslik;
    QString metin;
};
GirisMesaji GirisHataMesaji(GirisHatasi h);

// Looks the user up by name (a bound value), compares the password exactly and builds the login
// state. A failing statement of the state counts as a failed connection (*hata says why).
GirisHatasi KullaniciyiDogrula(const Db& db, const QString& kullanici, const QString& parola,
                               GirisDurumu* durum, QString* hata = nullptr);

// The login state from a Kullanicilar row: identity, program permissions, group permissions
// and the permitted personnel query.
bool GirisDurumunuOlustur(const Db& db, const QSqlRecord& kullanici, GirisDurumu* durum,
                          QString* hata = nullptr);

// Connects Warden's connection (upgrading the schema, reading the other-code titles), checks the
// user and, on success, makes the state the current login state of WardenOturum.
// tamGuncelle: the settings dialog's "Veritabanı Güncelle" (repair before the upgrade).
GirisHatasi GirisYap(const DbParams& baglanti, bool tamGuncelle, bool dolulukKontrol,
                     const QString& kullanici, const QString& parola, QString* hata = nullptr);

// Batch mode: "--user NAME --password PASS" checked like the dialog against the connection of
// Ayarlar.ini. Installed into WardenBatch by installBatchLogin().
namespace WardenApp {
void installBatchLogin();
}
