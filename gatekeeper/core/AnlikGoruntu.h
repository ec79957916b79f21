#pragma once
#include "GecisKaynagi.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class Db;
class CevrimdisiGunluk;

// What the decision reads, taken from the database while it answers, so that doors keep deciding
// through an outage: terminals and door groups, persons by card with their employment dates and
// group, authorizations, day windows, running special permissions, visitor cards, open visits
// and their rights, and the pass state the limits and anti-passback read (the latest granted
// pass of each person at each terminal, granted uses per special permission, granted uses per
// day, terminal, window and person). As a source it answers every statement kind of the decision
// with the same predicates as the database; its writes update the pass state and go to the
// journal, which keeps them until they are written to the database.
class AnlikGoruntu : public GecisKaynagi {
public:
    // Loads everything from the database; grupKolon is the personel column of the configured
    // grouping, doluluk whether the door groups' occupancy columns are read. False with hata.
    bool yukle(const Db& db, const QString& grupKolon, bool doluluk, QString* hata);
    // Reads the passes written since the last load or refresh into the pass state.
    bool hareketleriTazele(const Db& db, QString* hata);
    // The same in two steps, so that the read can run on a connection and thread of its own: the
    // passes after sonId, then those taken into the pass state (any it holds already are skipped;
    // okunma is when they were read, from which the snapshot's age counts).
    static bool yeniHareketleriOku(const Db& db, qint64 sonId, QList<QVariantList>* satirlar, QString* hata);
    void hareketleriEkle(const QList<QVariantList>& satirlar, const QDateTime& okunma);
    qint64 sonHareketId() const { return m_sonHareketId; }
    bool bos() const { return m_alinma.isNull(); }

    // When the snapshot last matched the database (load or refresh); its age counts from here.
    QDateTime alinma() const { return m_alinma; }
    void setAlinma(const QDateTime& t) { m_alinma = t; }

    // Disk form (owner-only, checksummed, written to a temporary file, synced and renamed); false
    // with hata.
    bool kaydet(const QString& dosya, QString* hata) const;
    // The same in two steps, so that the file can be written on another thread: the bytes (a
    // memory copy, quick), then the file.
    QByteArray diskBicimi() const;
    static bool dosyayaYaz(const QString& dosya, const QByteArray& veri, QString* hata);
    // False with hata when the file cannot be read, and with *bozuk set when what it holds fails
    // its checksum or does not parse (never used then).
    bool oku(const QString& dosya, QString* hata, bool* bozuk = nullptr);

    // Outage passes recorded before (a journal read at start) enter the pass state.
    void hareketIsle(GecisSorgulari::Tur tur, const QVariantList& binds);

    // The terminals for the panel's channels (CihazNo, BaglantiTipi, IPPort, IpAdres, Secim,
    // Baudrate, SeriPortNo, MakineNo, Protokol, Parola).
    QList<QVariantList> kanalSatirlari() const;

    // Source: offline writes are journaled when a journal is set.
    void setGunluk(CevrimdisiGunluk* g) { m_gunluk = g; }
    std::optional<GecisSatirlari> oku(GecisSorgulari::Tur tur, const QVariantList& binds,
                                     const QString& kolon) override;
    bool yaz(GecisSorgulari::Tur tur, const QVariantList& binds) override;
    bool kararBitti() override;

private:
    void dizinle();
    void gecisEkle(qint64 id, int personel, const QVariant& tarih, const QVariant& saat, int cihaz, int yon,
                   int planTip, int planId);

    QDateTime m_alinma;
    QString m_grupKolon;
    // Table rows in the column order of the load statements (AnlikGoruntu.cpp).
    QList<QVariantList> m_cihazlar, m_kapiGruplari, m_personel, m_ozelIzinler, m_yetkiler, m_gunDetay, m_kartlar,
        m_ziyaretler, m_ziyaretYetkileri;
    // Pass state.
    QMap<QPair<int, int>, QVariantList> m_sonGecis;   // (person, terminal) -> id, Tarih, Saat, direction
    QHash<QString, qint64> m_pencereSayilari;          // "date|terminal|window|person" -> granted
    QHash<int, qint64> m_ozelSayilari;                 // special permission -> granted uses
    qint64 m_sonHareketId = 0;                         // last access_hareketler id read
    qint64 m_yerelId = 0;                              // ids of passes decided offline
    // Lookups (built after a load).
    QHash<QString, QList<int>> m_personelKart, m_kartKart;

    CevrimdisiGunluk* m_gunluk = nullptr;
    QList<QPair<int, QVariantList>> m_bekleyen;        // writes of the decision in progress
};
