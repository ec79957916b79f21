#include "GatekeeperServis.h"

#include "CevrimdisiYonetici.h"
#include "DurumBildirimi.h"
#include "IslemKaydi.h"
#include "KapiAcKaydi.h"

#include "GecisMotoru.h"
#include "GecisSorgulari.h"
#include "OlayIsleyici.h"
#include "PanelVerileri.h"
#include "OnlineTerminal.h"
#include "core/Ayarlar.h"
#include "core/Baglan.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/SqlRunner.h"

#include <QSqlQuery>
#include <QTcpSocket>
#include <QThreadPool>

namespace {
constexpr int KayipDenemeTik = 10;   // lost database: a new connect every ten ticks
constexpr int YoklamaTik = 60;       // database ok: a test query every sixty ticks
constexpr int KayipSonrasiSayac = 9; // a failed refresh hands over to the watchdog at once
constexpr int MakineNo = 1;
} // namespace

GatekeeperServis::GatekeeperServis(PanelKomutSatiri komut, QObject* parent)
    : QObject(parent), m_komut(std::move(komut)), m_ayarDosyasi(std::make_unique<AyarDosyasi>()),
      m_db(std::make_unique<Db>(QStringLiteral("gatekeeper"))), m_veriler(new PanelVerileri(*m_db, this)) {
    m_tazeleme.setInterval(5000);
    m_bekci.setInterval(1000);
    m_kapanis.setInterval(500);
    connect(&m_tazeleme, &QTimer::timeout, this, &GatekeeperServis::HareketleriTazele);
    connect(&m_bekci, &QTimer::timeout, this, &GatekeeperServis::bekciTik);
    connect(&m_kapanis, &QTimer::timeout, this, &GatekeeperServis::kapanisTik);
    connect(&m_yoklama, &QTcpSocket::connected, this, [this] {
        m_yoklama.abort();
        m_sunucuCevapVerdi = true;
        if (m_kayip && !m_kapaniyor && m_bekciSayac >= m_denemeAraligi) yenidenBaglan();
    });
    connect(&m_yoklama, &QTcpSocket::errorOccurred, this, [this] {
        m_yoklama.abort();
        m_sunucuCevapVerdi = false;
        m_denemeAraligi = 1;
    });
}

GatekeeperServis::~GatekeeperServis() {
    kanallariBitir();
    delete m_cevrimdisi;   // before the engine it feeds
    m_cevrimdisi = nullptr;
    m_motor.reset(); // waits for running feedback tasks
    delete m_veriler; // its queries go before the connection does
    m_veriler = nullptr;
}

void GatekeeperServis::setAraliklar(int bekciMs, int tazelemeMs, int kapanisMs, int yoklamaSayisi) {
    m_bekci.setInterval(bekciMs);
    m_tazeleme.setInterval(tazelemeMs);
    m_kapanis.setInterval(kapanisMs);
    m_yoklamaSayisi = yoklamaSayisi;
}

bool GatekeeperServis::baslat() {
    m_ayarlar = PanelAyarlariOku(*m_ayarDosyasi);
    m_dbParams = gatekeeperDbParams(*m_ayarDosyasi);
    m_tabloTazele = m_ayarlar.tabloTazele;
    m_motor = std::make_unique<GecisMotoru>(*m_db, m_ayarlar.gecis);
    m_motor->setBaglantiKoptu([this] { baglantiKoptu(); });
    m_olay = new OlayIsleyici(*m_motor, m_ayarlar.olay, this);
    connect(m_olay, &OlayIsleyici::kararVerildi, this, &GatekeeperServis::kararVerildi);
    const bool bagli = baglan();
    if (m_ayarlar.cevrimdisiKarar) cevrimdisiKur(bagli);
    new DurumBildirimi(*m_db, m_komut.panelAdi, m_cevrimdisi, [this] { return this->bagli(); }, this);
    if (!bagli) {
        // The watchdog takes over and tries again every ten ticks.
        kayipIsaretle();
        m_bekciSayac = 0;
        return false;
    }
    durumlariSifirla();
    tazelemeyiAyarla();
    return true;
}

void GatekeeperServis::ilkGosterim() {
    if (m_db->isOpen() && !m_kanallarYapildi) {
        CihazlaraBaglan();
    } else if (!m_kanallarYapildi && m_cevrimdisi && m_cevrimdisi->hazir()) {
        // Started while the server is down: the snapshot's terminals.
        m_kanallarYapildi = true;
        kanallariYap(m_cevrimdisi->kanallar(m_komut));
    }
    if (m_cevrimdisi && m_cevrimdisi->cevrimdisi()) emit cevrimdisiDurumu(true, m_cevrimdisi->durumMetni());
    m_bekci.start();
}

void GatekeeperServis::cevrimdisiKur(bool bagli) {
    m_cevrimdisi = new CevrimdisiYonetici(*m_db, *m_motor, GecisSorgulari::grupKolonu(m_ayarlar.gecis.accessGrupTipi),
                                          m_ayarlar.gecis.dolulukKontrol, m_ayarlar.cevrimdisiAzamiSaat,
                                          m_komut.panelAdi, this);
    // Runs inside the reconnect, before any further event is decided: the journal is written first.
    connect(this, &GatekeeperServis::veritabaniDurumu, m_cevrimdisi, &CevrimdisiYonetici::veritabaniDurumu);
    connect(m_cevrimdisi, &CevrimdisiYonetici::durumDegisti, this, &GatekeeperServis::cevrimdisiDurumu);
    connect(m_cevrimdisi, &CevrimdisiYonetici::hataOlustu, this, &GatekeeperServis::hataOlustu);
    connect(m_cevrimdisi, &CevrimdisiYonetici::veritabaniKayboldu, this, &GatekeeperServis::tazelemeHatasi);
    m_cevrimdisi->baslat(bagli);
}

bool GatekeeperServis::baglan() {
    QString hata;
    m_db->close();
    if (!baglantikur(*m_db, m_dbParams, &hata)) {
        m_sonHata = QStringLiteral("Veritabanına bağlanılamadı: ") + hata;
        emit hataOlustu(m_sonHata);
        return false;
    }
    m_motor->resetStatements();
    return true;
}

void GatekeeperServis::durumlariSifirla() {
    if (m_kayip) return;
    KomutCalistir(*m_db, QStringLiteral("update access_cihazlar set Durum='0'") + m_komut.filtre(),
                  m_komut.filtreDegerleri());
    emit cihazlarDegisti();
}

// ---------------------------------------------------------------------------------------------
// Channels

void GatekeeperServis::CihazlaraBaglan() {
    m_kanallarYapildi = true;
    std::vector<KanalTanimi> liste;
    if (!cihazListesiniOku(liste)) {
        emit hataOlustu(QStringLiteral("Cihaz listesi okunamadı."));
        return;
    }
    kanallariYap(liste);
}

bool GatekeeperServis::cihazListesiniOku(std::vector<KanalTanimi>& liste) {
    if (m_kayip) return false;
    QSqlQuery q = m_db->query();
    const QString sql = QStringLiteral("select CihazNo, BaglantiTipi, IPPort, IpAdres, Secim, Baudrate, SeriPortNo, "
                                       "MakineNo, Protokol, Parola from access_cihazlar") +
                        m_komut.filtre() + QStringLiteral(" order by CihazNo");
    if (SorguAc(*m_db, q, sql, m_komut.filtreDegerleri()) < 0) return false;
    while (q.next()) {
        QVariantList satir;
        for (int i = 0; i < 10; ++i) satir << q.value(i);
        liste.push_back(kanalTanimi(satir));
    }
    return true;
}

void GatekeeperServis::kanallariYap(const std::vector<KanalTanimi>& liste) {
    KanalSahibi sahibi;
    sahibi.sahip = this;
    sahibi.durumRaporu = [this](int no, int durum) { UpdateState(no, durum); };
    sahibi.bitti = [this](int) {
        ++m_bitenSayisi;
        emit kapanisIlerledi(m_bitenSayisi);
    };
    // Events go from the line straight to the main thread, stamped with their arrival, so that a
    // channel busy in a probe or connect call does not hold them back.
    sahibi.olayBagla = [olay = m_olay](OnlineTerminal* t, int no) {
        QObject::connect(
            t, &OnlineTerminal::attTransactionArrived, olay,
            [olay, no](const QString& enroll, int gecersiz, int durum, int yontem, int yil, int ay, int gun, int saat,
                       int dakika, int saniye, int isKodu) {
                const qint64 gelis = Clock::current().monotonicMs();
                const qint64 gelisNs = OlayIsleyici::steadyNs();
                QMetaObject::invokeMethod(
                    olay,
                    [=] {
                        olay->AttTransactionEx(no, enroll, gecersiz, durum, yontem, yil, ay, gun, saat, dakika, saniye,
                                               isKodu, gelis, gelisNs);
                    },
                    Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    };
    sahibi.terminalYap = m_terminalYap;
    sahibi.cihazlariKapat = m_ayarlar.cihazlariKapat;
    for (KanalTanimi t : liste) {
        t.girisIndeksi = int(m_kanallar.size());
        auto kanal = std::make_unique<TBaglantiKanal>(t, sahibi);
        kanal->setYoklamaSayisi(m_yoklamaSayisi);
        m_motor->setFeedback(t.cihazNo, kanal->geriBildirim());
        kanal->start();
        m_kanallar.push_back(std::move(kanal));
    }
}

TBaglantiKanal* GatekeeperServis::kanal(int cihazNo) const {
    for (const auto& k : m_kanallar)
        if (k->cihazNo() == cihazNo) return k.get();
    return nullptr;
}

void GatekeeperServis::UpdateState(int cihazNo, int durum) {
    // While the database is lost the report is not sent; the channels are made again, and report
    // again, once it is back.
    if (!m_kayip)
        KomutCalistir(*m_db, QStringLiteral("update access_cihazlar set Durum=? where CihazNo=?"), {durum, cihazNo});
    emit cihazDurumuDegisti(cihazNo, durum);
}

void GatekeeperServis::kanallariBitir() {
    // Every channel is asked first and then waited for, so slow terminal calls overlap.
    for (auto& k : m_kanallar) k->sonlandir();
    for (auto& k : m_kanallar) {
        k->wait();
        if (m_motor) m_motor->removeFeedback(k->cihazNo());
    }
    m_kanallar.clear();
}

void GatekeeperServis::BaglantilariGuncelle() {
    if (m_kapaniyor) return;
    // The list first: a refresh that cannot read it leaves the running channels alone.
    std::vector<KanalTanimi> liste;
    if (!cihazListesiniOku(liste)) {
        emit hataOlustu(QStringLiteral("Cihaz listesi okunamadı; bağlantılar yenilenmedi."));
        return;
    }
    m_kanallarYapildi = true;
    durumlariSifirla();
    kanallariBitir();
    kanallariYap(liste);
}

bool GatekeeperServis::KapiyiAc(int cihazNo, int durum) {
    if (durum != 1 || !m_motor) return false;
    auto hedef = m_motor->feedback(cihazNo);
    if (!hedef) return false;
    const int sure = m_ayarlar.gecis.tetikSuresi;
    QThreadPool::globalInstance()->start([hedef, sure] { hedef->unlock(MakineNo, sure); });
    // A door opened by hand goes to the audit trail with the panel's name and the account, off
    // the decisions' connection and thread; a failed record is shown and never holds the door.
    if (!m_kapiAcKaydi) {
        const QString panel = m_komut.panelAdi.isEmpty() ? QStringLiteral("Gatekeeper") : m_komut.panelAdi;
        m_kapiAcKaydi = new KapiAcKaydi(m_dbParams, panel, this);
        connect(m_kapiAcKaydi, &KapiAcKaydi::hataOlustu, this, &GatekeeperServis::hataOlustu);
        connect(this, &GatekeeperServis::veritabaniDurumu, m_kapiAcKaydi, [k = m_kapiAcKaydi](bool bagli) {
            if (bagli) k->yeniden();
        });
    }
    m_kapiAcKaydi->ekle(cihazNo);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Live log

void GatekeeperServis::tazelemeyiAyarla() {
    if (m_tabloTazele && !m_kayip && !m_kapaniyor)
        m_tazeleme.start();
    else
        m_tazeleme.stop();
}

void GatekeeperServis::setTabloTazele(bool acik) {
    m_tabloTazele = acik;
    m_ayarDosyasi->yaz(Ayar::TabloTazele, acik);
    tazelemeyiAyarla();
}

void GatekeeperServis::HareketleriTazele() {
    if (m_kayip) return;
    QSqlQuery q = m_db->query();
    const QString say = QStringLiteral("select count(*) from access_hareket_logs");
    if (SorguAc(*m_db, q, say) < 0 || !q.next()) {
        tazelemeHatasi();
        return;
    }
    if (q.value(0).toLongLong() > m_ayarlar.hareketSilLimit) {
        QSqlQuery sil = m_db->query();
        if (SorguAc(*m_db, sil, QStringLiteral("delete from access_hareket_logs order by id limit ?"),
                    {qMax(0, m_ayarlar.hareketSilSayi)}) < 0) {
            tazelemeHatasi();
            return;
        }
    }
    emit hareketlerTazelendi();
}

void GatekeeperServis::tazelemeHatasi() {
    m_tazeleme.stop();
    kayipIsaretle();
    m_bekciSayac = KayipSonrasiSayac;
}

void GatekeeperServis::kayipIsaretle() {
    if (m_motor) m_motor->setBaglantiKopuk(true);
    if (!m_kayip) {
        m_kayip = true;
        emit veritabaniDurumu(false);
    }
}

void GatekeeperServis::TabloyuTemizle() {
    KomutCalistir(*m_db, QStringLiteral("truncate access_hareket_logs"));
    emit hareketlerTazelendi();
}

// ---------------------------------------------------------------------------------------------
// Watchdog

void GatekeeperServis::bekciTik() {
    if (m_kapaniyor) return;
    ++m_bekciSayac;
    if (m_kayip) {
        // A new connect every ten ticks, and as soon as the server answers again (with a short
        // back-off while it answers but refuses the connect, e.g. while it starts up).
        if (m_bekciSayac >= KayipDenemeTik || (m_sunucuCevapVerdi && m_bekciSayac >= m_denemeAraligi))
            yenidenBaglan();
        else
            sunucuyuYokla();
        return;
    }
    if (m_bekciSayac < YoklamaTik) return;
    m_bekciSayac = 0;
    QSqlQuery q = m_db->query();
    if (SorguAc(*m_db, q, QStringLiteral("Select kartno from personel limit 1")) >= 0) return;
    m_tazeleme.stop();
    yenidenBaglan();
}

void GatekeeperServis::baglantiKoptu() {
    // A decision's statement found the server gone: the watchdog takes over at once.
    m_tazeleme.stop();
    kayipIsaretle();
    m_bekciSayac = 0;
    m_denemeAraligi = 1;
    // With several servers the next one is tried right after this decision, not a tick later:
    // the events waiting meanwhile are decided there.
    if (dbServerList(m_dbParams.host, m_dbParams.port).size() > 1)
        QTimer::singleShot(0, this, [this] {
            if (m_kayip && !m_kapaniyor) yenidenBaglan();
        });
}

void GatekeeperServis::sunucuyuYokla() {
    // A local server is reached through its socket, which cannot be probed here, and of a list of
    // servers the connect itself tries each: every tick counts as an answer and the back-off
    // alone spaces the connects.
    const QList<DbServer> sunucular = dbServerList(m_dbParams.host, m_dbParams.port);
    const QString host = sunucular.size() == 1 ? sunucular[0].host : QString();
    if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        m_sunucuCevapVerdi = true;
        return;
    }
    if (m_yoklama.state() == QAbstractSocket::UnconnectedState) m_yoklama.connectToHost(host, quint16(sunucular[0].port));
}

void GatekeeperServis::yenidenBaglan() {
    m_bekciSayac = 0;
    m_sunucuCevapVerdi = false;
    m_yoklama.abort();
    if (!baglan()) {
        kayipIsaretle();
        m_denemeAraligi = qMin(m_denemeAraligi * 2, KayipDenemeTik);
        return;
    }
    m_denemeAraligi = 1;
    m_kayip = false;
    m_motor->setBaglantiKopuk(false);
    m_motor->bekleyenleriYaz();
    emit veritabaniDurumu(true);
    BaglantilariGuncelle();
    tazelemeyiAyarla();
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void GatekeeperServis::kapat() {
    if (m_kapaniyor) return;
    m_kapaniyor = true;
    m_tazeleme.stop();
    m_bekci.stop();
    m_bitenSayisi = 0;
    for (auto& k : m_kanallar) k->bittiIsaretiniTemizle();
    emit kapanisBasladi(int(m_kanallar.size()));
    for (auto& k : m_kanallar) k->durdurmaIste();
    m_kapanis.start();
}

void GatekeeperServis::kapanisTik() {
    for (const auto& k : m_kanallar)
        if (!k->bitti()) return;
    // A channel marks itself done before its queued report reaches this thread: wait for every
    // report, so the progress is complete before the end is announced.
    if (m_bitenSayisi < int(m_kanallar.size())) return;
    m_kapanis.stop();
    for (auto it = m_kanallar.rbegin(); it != m_kanallar.rend(); ++it) {
        (*it)->wait();
        m_motor->removeFeedback((*it)->cihazNo());
    }
    m_kanallar.clear();
    m_motor->ertelenenleriYaz();
    m_motor->waitForFeedback(5000);
    emit kapandi();
}
