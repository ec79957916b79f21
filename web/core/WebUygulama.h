#pragma once
#include "HttpIstek.h"
#include "Oturumlar.h"

#include "ArkaPlanDb.h"
#include "Db.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include "Iceridekiler.h"

// The web view's requests: login and logout, the three pages and their refreshed contents, the
// two static files. Read-only: nothing here writes to the database but the audit rows of logins.
// The rules are the ones of the screens: the login check of Warden's login dialog, the muster
// list of "İçeridekiler" (permission Iceridekiler, visibility by PersonelGor, visitors with
// ZiyaretciTakip), the monitor's lines (visibility by HareketGor).
class WebUygulama {
public:
    static constexpr int HareketSayisi = 50;   // lines of the live monitor
    // Every phone at the assembly point refreshes every two seconds, and at a large site a reading of
    // the muster list takes a good part of a second: users who see the same persons share one
    // reading. A reading older than ListeOmruMs is served while a fresh one is read beside the
    // requests (on a connection of its own); one older than AzamiYasMs is not served, the request
    // reads anew (and reports the database's error when that fails).
    static constexpr int ListeOmruMs = 1000;
    static constexpr int AzamiYasMs = 15000;

    WebUygulama(const DbParams& baglanti, int bostaDakika, bool tls);
    HttpYanit isle(const HttpIstek& istek);

    Db& db() { return m_db; }
    Oturumlar& oturumlar() { return m_oturumlar; }

private:
    HttpYanit girisSayfasi(const HttpIstek& r);
    HttpYanit girisYap(const HttpIstek& r);
    HttpYanit cikis(const HttpIstek& r);
    HttpYanit iceridekiler(const HttpIstek& r, const GirisDurumu& g);
    HttpYanit hareketler(const HttpIstek& r, const GirisDurumu& g);
    HttpYanit kapilar(const HttpIstek& r, const GirisDurumu& g);
    HttpYanit sayfaYaniti(const HttpIstek& r, const QByteArray& tamSayfa, const QString& icerik);
    HttpYanit veritabaniHatasi(const QString& hata);
    bool baglantiHazir(QString* hata);
    struct Liste {
        qint64 zaman = 0;   // monotonic ms of the reading
        QDateTime simdi;
        QList<Iceridekiler::Kisi> kisiler;
        QList<QPair<int, QString>> alanlar;
        QHash<QString, QString> icerikler;   // the page content by area and name filter, made once per reading
    };
    // The muster list (every area) for this user's visibility, as described at ListeOmruMs.
    Liste* iceridekilerListesi(const GirisDurumu& g, QString* hata);
    void denetimKaydi(const GirisDurumu* g, const QString& kullanici, const char* islem, const QString& aciklama);
    QByteArray cerez(const QByteArray& jeton, bool sil) const;

    DbParams m_baglanti;
    Db m_db;
    Oturumlar m_oturumlar;
    bool m_tls;
    qint64 m_sonDeneme = 0;   // monotonic ms of the last connect attempt
    QHash<QString, Liste> m_listeler;   // by visibility (person condition, visitors)
    ArkaPlanDb m_arkaPlan;
};
