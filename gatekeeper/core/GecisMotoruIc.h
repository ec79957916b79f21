#pragma once
// Inner state of GecisMotoru, shared by its source files only.
#include "GecisMotoru.h"
#include "GecikmeliIsler.h"
#include "GecisSorgulari.h"
#include "VeritabaniKaynagi.h"

#include <QDate>
#include <QThreadPool>
#include <QTime>

#include <deque>
#include <map>
#include <span>
#include <vector>

class GecisMotoru::Ic {
public:
    Ic(Db& db, const GecisAyarlari& ayarlar);

    // What one decision keeps while it runs.
    struct Durum {
        GecisSonucu sonuc;
        QString kartMetni;
        int cihazNo = 0;
        int girisDurumu = 0;
        int tusYonu = 1;         // direction of the event at a "by key" terminal
        int indeks = 0;          // identification index
        QDate tarih;
        QString tarihMetni, saatMetni;
        int yon = 1;
        int kapiGrup = -1;
        int antiPassBack = 0;
        int doluluk = 0;
        int dolu = 0;
        int personelId = 0;
        QString kartNo;          // as stored with the person
        QString isim;
        int grupId = 0;
        enum { Yok, Denendi } ozel = Yok;   // special permission matched without deciding
        int ozelId = 0;
    };

    // Statement runners on the source of the decision in progress: count every statement
    // issued; none reaches the database while the connection is known lost.
    void hataBak(int hataNo);
    void kopukIsaretle();   // the connection is known lost (by a statement or by the owner)
    std::optional<GecisSatirlari> sorgu(GecisSorgulari::Tur tur, const QVariantList& binds,
                                        const QString& kolon = QString());
    // The first row; nothing when the statement failed or found none.
    std::optional<GecisSatiri> ilk(GecisSorgulari::Tur tur, const QVariantList& binds,
                                   const QString& kolon = QString());
    // A write of the decision: on the database it is collected and sent with the others at the
    // decision's end (one transaction on InnoDB); an insert gets the decision's key as its last
    // value.
    void komut(GecisSorgulari::Tur tur, const QVariantList& binds);
    // Card lookup with the zero-padding retries: the row found.
    std::optional<GecisSatiri> kartlaBul(GecisSorgulari::Tur tur, const QString& kart,
                                         const QString& kolon = QString());

    // One decision after the repeat filter, on the source chosen for it.
    void kararVer(Durum& d, const QString& grupKolon);

    bool tekrarMi(const QString& kart, int cihazNo, const QDateTime& zaman);
    void cihazOku(Durum& d);
    void personelYolu(Durum& d, const GecisSatiri& kisi);
    bool ozelIzin(Durum& d);          // true when the special permission decided
    void grupYetkisi(Durum& d);
    void ziyaretciYolu(Durum& d);
    bool AntiPassBackUygun(Durum& d);

    void PersonelGecisYaz(Durum& d, int personelId, const QString& kartNo, const QString& isim, int kod,
                          int planId, int planTip, bool izinli);
    void ZiyaretciGecisYaz(Durum& d, int ziyaretId, const QString& isim, int kod, bool izinli);
    void KartsizGecisYaz(Durum& d, const QString& isim, int kod);
    void CihazaGonder(Durum& d, bool izinli, const QString& kartNo, const QString& isim);

    // --- the writes of a decision on the database (KararYazimi.cpp)
    struct Yazi {
        GecisSorgulari::Tur tur;
        QVariantList binds;
    };
    struct Paket {
        QString kararNo;
        std::vector<Yazi> yazilar;
    };
    QString yeniKararNo();
    // Sends a decision's writes: true when they are in the database (or a failure other than a
    // lost server was logged), false when the server went away before that was known or kept
    // rolling the transaction back. `tekrar`:
    // an earlier send may have taken effect, so each row whose key is already there is skipped.
    bool paketYaz(const Paket& p, bool tekrar);
    // The same for several decisions in order, in one transaction on InnoDB.
    bool paketleriYaz(std::span<const Paket> paketler, bool tekrar);
    // A decision whose writes were cut off by a lost server: journaled when the site decides
    // offline, otherwise kept here until the connection is back.
    void bekleyeAl(Paket p);
    void bekleyenleriYaz();
    // Door opened first (KapiOnceAcilir) on InnoDB: the decision's rows wait to go in with those of
    // the events decided right after it, in one transaction, sent when the events waiting are
    // decided, when ErtelemeSiniri decisions wait, or before a read whose answer they change.
    void ertele(Paket p);
    void ertelenenleriYaz();
    bool ertelenenDegistirir(GecisSorgulari::Tur tur, const QVariantList& binds) const;
    static constexpr size_t ErtelemeSiniri = 64;
    bool islemli();           // do the pass tables take transactions (InnoDB)?
    bool satirVar(const Yazi& y, bool* emin);

    Db& db;
    const GecisAyarlari& ayarlar;
    VeritabaniKaynagi vt;
    GecisKaynagi* yedek = nullptr;          // the offline snapshot, when the site uses one
    std::function<bool()> yedekHazir;       // may it decide now?
    GecisKaynagi* kaynak = nullptr;         // source of the decision in progress (nullptr: none)
    QString kararNo;                        // key of the decision in progress
    std::vector<Yazi> yazilacak;            // its writes, sent at its end
    std::deque<Paket> bekleyenler;          // decided online, written once the server is back
    std::vector<Paket> ertelenen;           // doors opened, rows not sent yet (see ertele)
    QString kararOnEki;                     // this engine's part of every key
    quint64 kararSira = 0;
    int motorTuru = -1;                     // pass tables: -1 not known yet, 0 MyISAM, 1 InnoDB
    std::map<int, std::shared_ptr<TerminalFeedback>> hedefler;
    QThreadPool havuz;
    GecikmeliIsler ekranlar;                // displays restored when their pause is over
    qint64 sqlSayaci = 0;
    bool kopuk = false;
    std::function<void()> koptu;

    // Repeat memory, one for the whole program.
    QString sonKart;
    int sonCihaz = -1;
    QDateTime sonZaman;
};
