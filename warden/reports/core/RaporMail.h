#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class Db;

// Mailing a shown report. The addresses come from the users ticked in the address dialog plus
// the typed extra addresses (each its own recipient); the sending itself belongs to the mail client of the scheduled
// reports, which plugs in here. Without it, mail is not configured (Linux has no desktop mail
// client to automate).

// The users' MailAdres for "1;2;3" (the address list's text), ordered by name, only those with
// an "@"; "" or "Hiçbiri" gives none. Errors while reading are ignored.
QStringList KullaniciMailAdresleri(const Db& db, const QString& kullaniciListesi);
// The typed "other addresses": several separated by ";", "," or blanks, each once.
QStringList DigerAdresler(const QString& metin);
// The user addresses plus the typed ones, each address once.
QStringList RaporMailAdresleri(const Db& db, const QString& kullaniciListesi, const QString& digerAdres);

using RaporMailGonderici = std::function<bool(const QString& adres, const QString& konu, const QString& html, QString* hata)>;
void RaporMailGondericiAyarla(RaporMailGonderici g);
bool RaporMailAyarli();
// Sends one message per address; an address that fails does not stop the others. False when
// not configured or when any address failed: *hata names each failed address with the reason,
// `gonderilemeyen` (optional) lists them.
bool RaporMailGonder(const QStringList& adresler, const QString& konu, const QString& html, QStringList* gonderilemeyen,
                     QString* hata);
extern const char* const MailAyarliDegilMetni;
