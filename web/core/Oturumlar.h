#pragma once
#include "GirisDurumu.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

// The web view's sessions and the brake on guessing passwords.
//
// A session is a random 256-bit token in a cookie; only its SHA-256 is kept, so a lookup's timing
// says nothing about stored tokens. A session ends at logout or after `bostaDakika` minutes
// without a request; the login state is the one the login built (like Warden's window).
//
// Failed logins are counted per address and per user name: from the SerbestDeneme-th failure on,
// the next attempt is not even checked for 2 s, doubling with each further failure (up to
// AzamiBekleme seconds). A success clears both counters; a counter forgets after an hour.
class Oturumlar {
public:
    static constexpr int SerbestDeneme = 3;
    static constexpr int AzamiBekleme = 300;
    static constexpr int AzamiOturum = 10000;

    struct Oturum {
        GirisDurumu giris;
        QDateTime sonErisim;
    };

    explicit Oturumlar(int bostaDakika = 15) : m_bostaDakika(bostaDakika) {}

    QByteArray ac(const GirisDurumu& giris, const QDateTime& simdi);
    // The session of a cookie value, its idle time renewed; nullptr when unknown or expired.
    const Oturum* bul(const QByteArray& jeton, const QDateTime& simdi);
    void kapat(const QByteArray& jeton);
    int sayi() const { return int(m_oturumlar.size()); }

    // Seconds until an attempt from this address for this user is checked again; 0: now.
    int bekleme(const QString& adres, const QString& kullanici, const QDateTime& simdi) const;
    void basarisiz(const QString& adres, const QString& kullanici, const QDateTime& simdi);
    void basarili(const QString& adres, const QString& kullanici);

private:
    struct Sayac {
        int hata = 0;
        QDateTime son;
        QDateTime serbest;   // no attempt is checked before this
    };
    static QString kullaniciAnahtari(const QString& k) { return QStringLiteral("k:") + k.trimmed().toLower(); }
    static QString adresAnahtari(const QString& a) { return QStringLiteral("a:") + a; }
    void say(const QString& anahtar, const QDateTime& simdi);
    void temizle(const QDateTime& simdi);

    int m_bostaDakika;
    QHash<QByteArray, Oturum> m_oturumlar;   // by SHA-256 of the token
    QHash<QString, Sayac> m_sayaclar;
};
