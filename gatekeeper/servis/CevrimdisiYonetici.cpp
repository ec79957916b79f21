#include "CevrimdisiYonetici.h"

#include "GecisMotoru.h"
#include "PanelKomutSatiri.h"
#include "core/ArkaPlanDb.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/LogIni.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QThread>
#include <QFile>
#include <QSqlQuery>

namespace {
// Every tick reads the new passes and the tables' change markers, so that a change (a card
// revoked) is in the snapshot about a second after it was made.
constexpr int TazelemeMs = 1000;
constexpr int DiskTik = 30;            // the disk copy follows at most every 30 s
constexpr int TamYuklemeTik = 300;     // and everything is read again every 5 min regardless
constexpr int AktarimTekrarTik = 30;   // a journal that could not be written is tried again

// The tables whose change marker (information_schema UPDATE_TIME) starts a full load.
const char* const Tablolar =
    "'access_cihazlar','access_kapi_gruplari','personel','access_ozel_izinler','access_kapi_yetkileri',"
    "'access_gun_detay','kartlar','ziyaretler','ziyaretci_gecisyetkileri'";

// The panel name in a file name: letters, digits, '-' and '_' only, anything else as '_'.
QString dosyaAdi(const QString& panelAdi, const char* uzanti) {
    QString ad = QStringLiteral("Cevrimdisi");
    if (!panelAdi.isEmpty()) {
        QString p = panelAdi.left(40);
        for (QChar& c : p)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-')) c = QLatin1Char('_');
        ad += QLatin1Char('-') + p;
    }
    return QDir(ProgramFolder::path()).filePath(ad + QLatin1String(uzanti));
}

QString diskHatasi(const QString& neden) {
    return QStringLiteral("Çevrimdışı anlık görüntü diske yazılamadı: ") + neden;
}

// A Log.ini entry of its own for the journal (the failed statements have theirs); a writer per
// entry, so that a change of state in the same second never replaces the entry before it.
void logIniyeYaz(const QString& gunluk, const QString& durum) {
    LogIni log(ProgramFolder::file(QStringLiteral("Log.ini")));
    log.yaz(Clock::current().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
            {{QStringLiteral("Cevrimdisi_Gunluk"), gunluk}, {QStringLiteral("Durum"), durum}});
}

QString yasMetni(qint64 saniye) {
    if (saniye < 120) return QStringLiteral("%1 sn").arg(qMax<qint64>(0, saniye));
    if (saniye < 7200) return QStringLiteral("%1 dk").arg(saniye / 60);
    return QStringLiteral("%1 sa %2 dk").arg(saniye / 3600).arg(saniye % 3600 / 60);
}
} // namespace

QString CevrimdisiYonetici::goruntuDosyasi(const QString& panelAdi) { return dosyaAdi(panelAdi, ".goruntu"); }
QString CevrimdisiYonetici::gunlukDosyasi(const QString& panelAdi) { return dosyaAdi(panelAdi, ".gunluk"); }

CevrimdisiYonetici::CevrimdisiYonetici(Db& db, GecisMotoru& motor, const QString& grupKolon, bool doluluk,
                                       int azamiSaat, const QString& panelAdi, QObject* parent)
    : QObject(parent), m_db(db), m_motor(motor), m_grupKolon(grupKolon), m_doluluk(doluluk),
      m_azamiSaat(azamiSaat), m_goruntuDosyasi(goruntuDosyasi(panelAdi)), m_gunluk(gunlukDosyasi(panelAdi)) {
    m_goruntu.setGunluk(&m_gunluk);
    // A journal that cannot be written keeps every door shut: said once when it begins and once
    // when it ends, on the panel and in Log.ini.
    m_gunluk.setDurumBildir([this](bool yazilabiliyor, const QString& neden) {
        const QString satir =
            yazilabiliyor
                ? QStringLiteral("Çevrimdışı karar günlüğü yeniden yazılabiliyor (%1).").arg(m_gunluk.dosya())
                : QStringLiteral("Çevrimdışı karar günlüğü yazılamıyor (%1); çevrimdışı kararlar kapıyı açmıyor.")
                      .arg(neden);
        logIniyeYaz(m_gunluk.dosya(), satir);
        emit hataOlustu(satir);
    });
    m_gunluk.setUyar([this](const QString& satir) {
        logIniyeYaz(m_gunluk.dosya(), satir);
        emit hataOlustu(satir);
    });
    m_motor.setCevrimdisiKaynak(&m_goruntu, [this] { return hazir(); });
    m_zamanlayici.setInterval(TazelemeMs);
    connect(&m_zamanlayici, &QTimer::timeout, this, &CevrimdisiYonetici::tazele);
}

// What a background load hands back to the decisions' thread.
struct CevrimdisiYonetici::Yukleme {
    AnlikGoruntu goruntu;
    bool ok = false;
    QString hata;
    bool diskeYazildi = false;
    QString diskHatasi;
    int no = 0;
};

CevrimdisiYonetici::~CevrimdisiYonetici() {
    m_motor.setCevrimdisiKaynak(nullptr);
    if (m_yukleyici) m_yukleyici->wait();   // a load takes seconds at most; its result is dropped
    if (m_diskYazici) m_diskYazici->wait();
}

void CevrimdisiYonetici::baslat(bool bagli) {
    m_zamanlayici.start();
    if (bagli) {
        aktar();
        tamYukle();
        return;
    }
    QString hata;
    if (!m_goruntu.oku(m_goruntuDosyasi, &hata, &m_goruntuBozuk)) {
        if (QFile::exists(m_goruntuDosyasi)) emit hataOlustu(hata);
    } else {
        gunluktekiGecisleriIsle();
    }
    m_cevrimdisi = true;   // the panel announces it once its lines are connected
}

void CevrimdisiYonetici::gunluktekiGecisleriIsle() {
    // Passes decided offline (by this run or an earlier one) are part of the pass state until written.
    for (const CevrimdisiGunluk::Kayit& k : m_gunluk.kayitlar())
        for (const auto& [tur, binds] : k) m_goruntu.hareketIsle(GecisSorgulari::Tur(tur), binds);
}

bool CevrimdisiYonetici::hazir() const {
    if (m_goruntu.bos()) return false;
    const qint64 yas = m_goruntu.alinma().secsTo(Clock::current().now());
    return yas <= qint64(m_azamiSaat) * 3600;
}

QString CevrimdisiYonetici::durumMetni() const {
    if (!m_cevrimdisi) return {};
    if (m_goruntu.bos() && m_goruntuBozuk)
        return QStringLiteral("Çevrimdışı karar yapılamıyor: anlık görüntü bozuk");
    if (!hazir())
        return QStringLiteral("Çevrimdışı karar yapılamıyor: anlık görüntü yok ya da %1 saatten eski")
            .arg(m_azamiSaat);
    return QStringLiteral("Çevrimdışı karar (anlık görüntü %1 önce)")
        .arg(yasMetni(m_goruntu.alinma().secsTo(Clock::current().now())));
}

void CevrimdisiYonetici::veritabaniDurumu(bool bagli) {
    if (!bagli) {
        if (m_cevrimdisi) return;
        m_cevrimdisi = true;
        emit durumDegisti(true, durumMetni());
        return;
    }
    const bool onceden = m_cevrimdisi;
    const int bekleyen = m_gunluk.kayitlar().size();
    if (!aktar() && m_kayboldu) return;   // lost again: still offline, the next reconnect goes on
    m_cevrimdisi = false;
    tamYukle();
    if (!onceden) return;
    emit durumDegisti(false, m_aktarimBekliyor
                                 ? QStringLiteral("Çevrimiçi karara dönüldü; %1 çevrimdışı karar henüz yazılamadı, "
                                                  "yeniden denenecek.").arg(bekleyen)
                                 : QStringLiteral("Çevrimiçi karara dönüldü; %1 çevrimdışı karar veritabanına yazıldı.")
                                       .arg(bekleyen));
}

bool CevrimdisiYonetici::aktar() {
    m_kayboldu = false;
    if (m_gunluk.kayitlar().isEmpty()) {
        m_aktarimBekliyor = false;
        return true;
    }
    const CevrimdisiGunluk::Aktarim a = m_gunluk.aktar(m_db);
    if (!a.uyari.isEmpty()) {
        logIniyeYaz(m_gunluk.dosya(), a.uyari);
        emit hataOlustu(a.uyari);
    }
    m_aktarimBekliyor = !a.ok;
    if (a.ok) return true;
    emit hataOlustu(a.hata);
    // Without the server the watchdog takes over and the next reconnect tries again; with it
    // (the rows are refused) the timer tries again now and then.
    QSqlQuery q = m_db.query();
    if (!m_db.isOpen() || !m_db.exec(q, QStringLiteral("select 1"))) {
        m_kayboldu = true;
        emit veritabaniKayboldu();
    }
    return false;
}

namespace {
// The change markers of the snapshot's tables ("table=time;..."), and how many seconds ago, by
// the server's clock, the newest of them moved.
bool isaretleriOku(const Db& db, QString* isaretler, qint64* enYeniYas) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select table_name, update_time, timestampdiff(second, update_time, now()) "
                                   "from information_schema.tables "
                                   "where table_schema=database() and table_name in (%1) order by table_name")
                        .arg(QLatin1String(Tablolar))))
        return false;
    *enYeniYas = -1;
    while (q.next()) {
        *isaretler += q.value(0).toString() + QLatin1Char('=') + q.value(1).toString() + QLatin1Char(';');
        if (!q.value(2).isNull() && (*enYeniYas < 0 || q.value(2).toLongLong() < *enYeniYas))
            *enYeniYas = q.value(2).toLongLong();
    }
    return true;
}
} // namespace

bool CevrimdisiYonetici::isaretlerDegistiMi(const QString& isaretler, qint64 enYeniYas) {
    const bool degisti = isaretler != m_isaretler || m_birDahaYukle;
    m_isaretler = isaretler;
    // The marker counts whole seconds: a change in the second of a load is caught by one more.
    m_birDahaYukle = degisti && enYeniYas >= 0 && enYeniYas <= 2;
    return degisti;
}

bool CevrimdisiYonetici::tamYukle() {
    QString hata, isaretler;
    qint64 enYeniYas = -1;
    if (isaretleriOku(m_db, &isaretler, &enYeniYas)) isaretlerDegistiMi(isaretler, enYeniYas);
    ++m_yuklemeNo;   // a background load started before this one is older: dropped when it ends
    if (!m_goruntu.yukle(m_db, m_grupKolon, m_doluluk, &hata)) {
        emit hataOlustu(QStringLiteral("Çevrimdışı anlık görüntü alınamadı: ") + hata);
        return false;
    }
    diskeYaz();
    return true;
}

void CevrimdisiYonetici::arkaPlandaYukle() {
    if (m_yukleyici) return;   // the running load will do
    auto y = std::make_shared<Yukleme>();
    y->no = m_yuklemeNo;
    m_yukleme = y;
    const DbParams baglanti = m_db.nodeParams();   // the node the decisions use
    const QString grupKolon = m_grupKolon, dosya = m_goruntuDosyasi;
    const bool doluluk = m_doluluk;
    m_yukleyici = QThread::create([y, baglanti, grupKolon, doluluk, dosya] {
        Db db;
        if (!db.open(baglanti, &y->hata)) return;
        y->ok = y->goruntu.yukle(db, grupKolon, doluluk, &y->hata);
        y->diskeYazildi = y->ok && y->goruntu.kaydet(dosya, &y->diskHatasi);
    });
    connect(m_yukleyici, &QThread::finished, this, &CevrimdisiYonetici::arkaPlanYuklemesiBitti);
    connect(m_yukleyici, &QThread::finished, m_yukleyici, &QObject::deleteLater);
    m_yukleyici->start();
}

void CevrimdisiYonetici::arkaPlanYuklemesiBitti() {
    const std::shared_ptr<Yukleme> y = std::move(m_yukleme);
    QList<QVariantList> yuklemeBoyunca = std::exchange(m_yuklemeBoyuncaGecisler, {});
    const QDateTime sonOkunma = std::exchange(m_yuklemeBoyuncaOkunma, {});
    if (!y || y->no != m_yuklemeNo) return;
    if (!y->ok) {
        m_isaretler.clear();   // the next tick starts another
        if (!m_cevrimdisi && !m_motor.baglantiKopuk())
            emit hataOlustu(QStringLiteral("Çevrimdışı anlık görüntü alınamadı: ") + y->hata);
        return;
    }
    // The new snapshot replaces the old one in one move: with the passes the ticks read while it
    // loaded, and, when the server was lost meanwhile, the passes decided offline since. A change
    // made just before an outage is thus in force during it.
    y->goruntu.setGunluk(&m_gunluk);
    m_goruntu = std::move(y->goruntu);
    if (!yuklemeBoyunca.isEmpty()) m_goruntu.hareketleriEkle(yuklemeBoyunca, sonOkunma);
    if (m_cevrimdisi || m_motor.baglantiKopuk()) gunluktekiGecisleriIsle();
    if (!y->diskeYazildi)
        emit hataOlustu(diskHatasi(y->diskHatasi));
}

void CevrimdisiYonetici::diskeYaz() {
    QString hata;
    if (m_diskYazici) m_diskYazici->wait();   // an older copy must not land after this one
    if (!m_goruntu.kaydet(m_goruntuDosyasi, &hata))
        emit hataOlustu(diskHatasi(hata));
}

void CevrimdisiYonetici::arkaPlandaDiskeYaz() {
    if (m_diskYazici) return;
    struct Sonuc {
        bool ok = false;
        QString hata;
    };
    auto sonuc = std::make_shared<Sonuc>();
    const QByteArray veri = m_goruntu.diskBicimi();
    const QString dosya = m_goruntuDosyasi;
    m_diskYazici = QThread::create([sonuc, veri, dosya] { sonuc->ok = AnlikGoruntu::dosyayaYaz(dosya, veri, &sonuc->hata); });
    connect(m_diskYazici, &QThread::finished, this, [this, sonuc] {
        if (!sonuc->ok) emit hataOlustu(diskHatasi(sonuc->hata));
    });
    connect(m_diskYazici, &QThread::finished, m_diskYazici, &QObject::deleteLater);
    m_diskYazici->start();
}

// What a tick's background reads hand back to the decisions' thread.
struct CevrimdisiYonetici::Tik {
    bool diskTik = false;
    bool isaretOk = false, hareketOk = false;
    QString isaretler;
    qint64 enYeniYas = -1;
    QDateTime okunma;
    QList<QVariantList> hareketler;
};

void CevrimdisiYonetici::tazele() {
    if (m_motor.baglantiKopuk() || !m_db.isOpen()) return;
    if (m_okuyucu && m_okuyucu->mesgul()) return;   // the last tick still reads: this one is skipped
    ++m_tik;
    if (m_aktarimBekliyor) {
        if (m_tik % AktarimTekrarTik == 0 && aktar()) tamYukle();
        return;
    }
    if (m_tik % TamYuklemeTik == 0) {
        arkaPlandaYukle();
        return;
    }
    // The reads go to the node the decisions use, on a connection of their own: at hundreds of
    // events a second the new passes alone are a thousand rows per tick.
    const DbParams sunucu = m_db.nodeParams();
    if (!m_okuyucu || sunucu.host != m_okuyucuSunucu.host || sunucu.port != m_okuyucuSunucu.port) {
        m_okuyucu = std::make_unique<ArkaPlanDb>(sunucu);
        m_okuyucuSunucu = sunucu;
    }
    auto t = std::make_shared<Tik>();
    t->diskTik = m_tik % DiskTik == 0;
    const qint64 sonId = m_goruntu.sonHareketId();
    m_okuyucu->calistir(
        [t, sonId](Db* db, const QString&) {
            if (!db) return false;
            t->okunma = Clock::current().now();
            t->isaretOk = isaretleriOku(*db, &t->isaretler, &t->enYeniYas);
            t->hareketOk = AnlikGoruntu::yeniHareketleriOku(*db, sonId, &t->hareketler, nullptr);
            return t->hareketOk;
        },
        [this, t] { tikBitti(*t); });
}

void CevrimdisiYonetici::tikBitti(const Tik& t) {
    // Lost meanwhile, or a journal waits: what was read belongs to a state that is gone.
    if (m_cevrimdisi || m_motor.baglantiKopuk() || m_aktarimBekliyor) return;
    // While a load runs the markers are compared after it: a change made during it loads again.
    if (t.isaretOk && m_yukleyici.isNull() && isaretlerDegistiMi(t.isaretler, t.enYeniYas)) {
        arkaPlandaYukle();
        return;
    }
    if (!t.hareketOk) return;   // not confirmed: the age goes on counting
    m_goruntu.hareketleriEkle(t.hareketler, t.okunma);
    if (!m_yukleyici.isNull()) {
        // The load may have read the passes before these: they go into its snapshot too.
        m_yuklemeBoyuncaGecisler += t.hareketler;
        m_yuklemeBoyuncaOkunma = t.okunma;
    }
    if (t.diskTik) arkaPlandaDiskeYaz();
}

bool CevrimdisiYonetici::arkaPlandaCalisiyor() const {
    return !m_yukleyici.isNull() || !m_diskYazici.isNull() || (m_okuyucu && m_okuyucu->mesgul());
}

std::vector<KanalTanimi> CevrimdisiYonetici::kanallar(const PanelKomutSatiri& komut) const {
    std::vector<KanalTanimi> liste;
    for (const QVariantList& s : m_goruntu.kanalSatirlari())
        if (komut.secili(s.value(0).toInt())) liste.push_back(kanalTanimi(s));
    return liste;
}
