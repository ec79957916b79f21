#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

// One HTTP/1.1 request as the web view needs it, and the reader that cuts requests out of a
// connection's bytes. The reader refuses before buffering: a head beyond AzamiBaslik or a body
// beyond AzamiGovde is answered with 431/413 and the connection closed, so a client cannot make
// the server hold more than that per connection.
struct HttpIstek {
    QByteArray yontem;      // "GET", "POST", ...
    QByteArray hedef;       // request target as sent ("/iceridekiler?bolge=2")
    QString yol;            // the path, percent-decoded
    QByteArray sorgu;       // the raw query (after "?")
    QList<QPair<QByteArray, QByteArray>> basliklar;   // names in lower case
    QByteArray govde;
    bool http10 = false;
    QHostAddress adres;     // the peer

    QByteArray baslik(const QByteArray& adKucuk) const;
    // A query parameter, or a field of an application/x-www-form-urlencoded body ("+" is a space).
    QString parametre(const QString& ad) const;
    QString formAlani(const QString& ad) const;
    QByteArray cerez(const QByteArray& ad) const;
    bool baglantiKapansin() const;   // "Connection: close", or HTTP/1.0 without keep-alive
};

struct HttpYanit {
    int durum = 200;
    QByteArray tur = "text/html; charset=utf-8";
    QByteArray govde;
    QList<QPair<QByteArray, QByteArray>> basliklar;   // besides the ones every answer gets

    static HttpYanit yonlendir(const QByteArray& yer, int durum = 303);
    static HttpYanit hata(int durum, const QString& metin);
    void ekle(const QByteArray& ad, const QByteArray& deger) { basliklar.append({ad, deger}); }
};

QByteArray durumMetni(int durum);

namespace HttpOkuyucu {
constexpr int AzamiBaslik = 8 * 1024;
constexpr int AzamiGovde = 8 * 1024;

enum class Sonuc { Eksik, Tamam, Hatali };
// Takes one complete request off the front of `tampon`. Hatali: *hataDurumu is the status to
// answer (400, 411, 413, 431, 501, 505) before closing.
Sonuc oku(QByteArray& tampon, HttpIstek* istek, int* hataDurumu);
}

// The answer's bytes: status line, headers (with the common ones) and body.
QByteArray yanitBaytlari(const HttpYanit& y, bool tls, bool kapat);
