#pragma once
#include "GecisKarari.h"
#include "Kanal.h"
#include "PanelAyarlari.h"
#include "PanelKomutSatiri.h"
#include "core/Db.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <vector>

class AyarDosyasi;
class CevrimdisiYonetici;
class GecisMotoru;
class KapiAcKaydi;
class OlayIsleyici;
class PanelVerileri;

// Gatekeeper without its window: the settings, the one database connection, the decision and
// the event handler, one channel per selected terminal, the periodic log refresh with pruning,
// the database watchdog and the orderly shutdown. The window (Tpanelform) and the headless
// service drive the same object. Everything runs on the thread that made it (the main thread).
class GatekeeperServis : public QObject {
    Q_OBJECT
public:
    explicit GatekeeperServis(PanelKomutSatiri komut, QObject* parent = nullptr);
    ~GatekeeperServis() override;

    // Form creation: read the settings, connect, reset the selected terminals' states to 0.
    // False when the connection failed (sonHata() says why); the watchdog then keeps trying.
    bool baslat();
    // First show: make the channels when connected (once) and start the watchdog.
    void ilkGosterim();

    // --- channels
    void CihazlaraBaglan();
    // "Bağlantıları Güncelle": states back to 0, every channel ended without its final steps,
    // channels made again.
    void BaglantilariGuncelle();
    int kanalSayisi() const { return int(m_kanallar.size()); }
    TBaglantiKanal* kanal(int cihazNo) const;
    // "Kapıyı Aç": unlocks the door of a terminal whose state is 1 (machine 1, Tetik_Suresi),
    // off the main thread. Nothing (false) for any other state. No pass or log row.
    bool KapiyiAc(int cihazNo, int durum);

    // --- live log
    bool tabloTazele() const { return m_tabloTazele; }
    // "Tabloyu Güncelle" changed: the refresh follows it and the state is written to tablotazele.
    void setTabloTazele(bool acik);
    // One refresh: counts the log rows and deletes the oldest HareketSilSayi rows while there are
    // more than HareketSilLimit. A failure stops the refresh and hands over to the watchdog.
    void HareketleriTazele();
    // "Tabloyu Temizle".
    void TabloyuTemizle();
    // The window's own log query failed: the same as a failed refresh.
    void tazelemeHatasi();

    // --- shutdown
    void kapat();
    bool kapaniyor() const { return m_kapaniyor; }

    // --- state
    // The window's data, read over the one connection; the window holds no connection of its own.
    PanelVerileri& veriler() { return *m_veriler; }
    bool bagli() const { return m_db->isOpen() && !m_kayip; }
    GecisMotoru& motor() { return *m_motor; }
    OlayIsleyici& olayIsleyici() { return *m_olay; }
    AyarDosyasi& ayarDosyasi() { return *m_ayarDosyasi; }
    const PanelAyarlari& ayarlar() const { return m_ayarlar; }
    const PanelKomutSatiri& komutSatiri() const { return m_komut; }
    bool veritabaniKayip() const { return m_kayip; }
    const QString& sonHata() const { return m_sonHata; }
    // Offline decisions (CevrimdisiKarar=1), else nullptr.
    CevrimdisiYonetici* cevrimdisi() const { return m_cevrimdisi; }
    // The audit rows of "Kapıyı Aç" (made at the first press), else nullptr.
    KapiAcKaydi* kapiAcKaydi() const { return m_kapiAcKaydi; }

    // Intervals (ms): watchdog tick (1000), log refresh (5000), shutdown check (500), and the
    // channels' poll count (10 = about ten seconds between rounds). Tests shorten them.
    void setAraliklar(int bekciMs, int tazelemeMs, int kapanisMs, int yoklamaSayisi);
    // Terminal objects for the channels (default: our TCP client).
    void setTerminalYapici(std::function<std::unique_ptr<OnlineTerminal>()> yapici) { m_terminalYap = std::move(yapici); }

signals:
    void kararVerildi(const GecisSonucu& sonuc);
    void cihazDurumuDegisti(int cihazNo, int durum);   // a state report was written
    void cihazlarDegisti();                            // states reset or terminals re-read
    void hareketlerTazelendi();                        // the log table may have changed
    void veritabaniDurumu(bool bagli);                 // lost / connected again
    void cevrimdisiDurumu(bool cevrimdisi, const QString& satir);   // offline decisions began / ended
    void hataOlustu(const QString& mesaj);
    void kapanisBasladi(int toplam);
    void kapanisIlerledi(int biten);
    void kapandi();

private:
    bool baglan();
    void cevrimdisiKur(bool bagli);
    void UpdateState(int cihazNo, int durum);
    void durumlariSifirla();
    void kanallariBitir();
    bool cihazListesiniOku(std::vector<KanalTanimi>& liste);   // false when it could not be read
    void kanallariYap(const std::vector<KanalTanimi>& liste);
    void bekciTik();
    void baglantiKoptu();
    void sunucuyuYokla();
    void yenidenBaglan();
    void kapanisTik();
    void tazelemeyiAyarla();
    void kayipIsaretle();

    PanelKomutSatiri m_komut;
    std::unique_ptr<AyarDosyasi> m_ayarDosyasi;
    PanelAyarlari m_ayarlar;
    std::unique_ptr<Db> m_db;
    DbParams m_dbParams;   // read once at start, used for every reconnect
    std::unique_ptr<GecisMotoru> m_motor;
    OlayIsleyici* m_olay = nullptr;
    PanelVerileri* m_veriler = nullptr;
    CevrimdisiYonetici* m_cevrimdisi = nullptr;
    KapiAcKaydi* m_kapiAcKaydi = nullptr;
    std::vector<std::unique_ptr<TBaglantiKanal>> m_kanallar;
    std::function<std::unique_ptr<OnlineTerminal>()> m_terminalYap;

    QTimer m_tazeleme;
    QTimer m_bekci;
    QTimer m_kapanis;
    QTcpSocket m_yoklama;             // is the lost server answering again?
    bool m_sunucuCevapVerdi = false;
    int m_denemeAraligi = 1;          // ticks between connects while the server answers
    int m_bekciSayac = 0;
    bool m_kayip = false;
    bool m_tabloTazele = true;
    bool m_kanallarYapildi = false;
    bool m_kapaniyor = false;
    int m_yoklamaSayisi = 10;
    int m_bitenSayisi = 0;
    QString m_sonHata;
};
