#pragma once
#include "AnlikGoruntu.h"
#include "CevrimdisiGunluk.h"
#include "Kanal.h"
#include "core/Db.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>
#include <vector>

class ArkaPlanDb;
class GecisMotoru;
class PanelKomutSatiri;

// Offline decisions of one panel (setting CevrimdisiKarar): keeps the snapshot fresh while the
// database answers (passes every tick, everything else when a table's change marker moved),
// keeps it on disk for a start while the server is down, hands it to the decision as its offline
// source, and writes the journal of offline decisions to the database when it is back.
// Files in the program folder, owner-only: Cevrimdisi[-PANEL].goruntu and .gunluk.
class CevrimdisiYonetici : public QObject {
    Q_OBJECT
public:
    CevrimdisiYonetici(Db& db, GecisMotoru& motor, const QString& grupKolon, bool doluluk, int azamiSaat,
                       const QString& panelAdi, QObject* parent = nullptr);
    ~CevrimdisiYonetici() override;

    // At start: with the database, the journal left by an earlier run is written and the
    // snapshot loaded; without it, the disk snapshot and that journal's passes are taken.
    void baslat(bool bagli);
    // The database was lost or is back (GatekeeperServis::veritabaniDurumu).
    void veritabaniDurumu(bool bagli);

    // May the snapshot decide now (present, not older than CevrimdisiAzamiSaat)?
    bool hazir() const;
    bool cevrimdisi() const { return m_cevrimdisi; }
    QDateTime goruntuZamani() const { return m_goruntu.alinma(); }
    // "Çevrimdışı karar (anlık görüntü 3 dk önce)" while deciding offline, else empty.
    QString durumMetni() const;
    // The snapshot's terminals for the panel's channels.
    std::vector<KanalTanimi> kanallar(const PanelKomutSatiri& komut) const;
    int bekleyenKayit() { return m_gunluk.sayi(); }
    const AnlikGoruntu& goruntu() const { return m_goruntu; }

    // One refresh now (the timer's work); tests call it directly. Its reads run beside the
    // decisions; a tick whose predecessor still reads is skipped.
    void tazele();
    void setTazelemeAraligi(int ms) { m_zamanlayici.setInterval(ms); }
    // A tick's reads or disk copy, or a full load started by the timer, are still running beside
    // the decisions.
    bool arkaPlandaCalisiyor() const;

    static QString goruntuDosyasi(const QString& panelAdi);
    static QString gunlukDosyasi(const QString& panelAdi);

signals:
    // A line for the operator: deciding offline began or ended (headless prints it).
    void durumDegisti(bool cevrimdisi, const QString& satir);
    void hataOlustu(const QString& mesaj);
    // Writing the journal found the server gone again.
    void veritabaniKayboldu();

private:
    bool tamYukle();
    // The timer's full loads run on a thread of their own, on a connection of their own, and the
    // new snapshot replaces the old one in one move on the decisions' thread: a decision never
    // waits for a load (at a large site one reads thousands of rows).
    void arkaPlandaYukle();
    void arkaPlanYuklemesiBitti();
    // A tick's reads (the change markers every other tick, the new passes) on the background
    // connection, and their result on the decisions' thread.
    struct Tik;
    void tikBitti(const Tik& t);
    bool isaretlerDegistiMi(const QString& isaretler, qint64 enYeniYas);
    void gunluktekiGecisleriIsle();
    bool aktar();
    void diskeYaz();
    // The tick's disk copy: the bytes are taken here, the file is written (and synced) on a thread
    // of its own. Skipped while the last copy is still being written.
    void arkaPlandaDiskeYaz();

    Db& m_db;
    GecisMotoru& m_motor;
    QString m_grupKolon;
    bool m_doluluk;
    int m_azamiSaat;
    QString m_goruntuDosyasi;
    CevrimdisiGunluk m_gunluk;
    AnlikGoruntu m_goruntu;
    QTimer m_zamanlayici;
    QString m_isaretler;        // change markers of the last load
    bool m_birDahaYukle = false;
    bool m_aktarimBekliyor = false;
    bool m_kayboldu = false;    // the last replay found the server gone
    bool m_cevrimdisi = false;
    bool m_goruntuBozuk = false;   // the disk snapshot failed its checksum at start
    int m_tik = 0;
    int m_yuklemeNo = 0;          // counts the foreground loads
    QList<QVariantList> m_yuklemeBoyuncaGecisler;   // passes the ticks read while a load ran
    QDateTime m_yuklemeBoyuncaOkunma;
    struct Yukleme;
    std::shared_ptr<Yukleme> m_yukleme;   // the load running in the background, if any
    QPointer<QThread> m_yukleyici;
    QPointer<QThread> m_diskYazici;
    std::unique_ptr<ArkaPlanDb> m_okuyucu;   // the ticks' connection, on the decisions' node
    DbParams m_okuyucuSunucu;
};
