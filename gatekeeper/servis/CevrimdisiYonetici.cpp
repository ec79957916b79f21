#include "CevrimdisiYonetici.h"

#include "GecisMotoru.h"
#include "PanelKomutSatiri.h"
#include "core/ArkaPlanDb.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QThread>
#include <QFile>
#include <QSqlQuery>

namespace {
constexpr int TazelemeMs = 2000;       // passes read every tick
constexpr int IsaretTik = 2;           // change markers every second tick
constexpr int DiskTik = 15;            // the disk copy follows at most every 30 s
constexpr int TamYuklemeTik = 150;     // and everything is read again every 5 min regardless
constexpr int AktarimTekrarTik = 15;   // a journal that could not be written is tried again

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
    if (!m_goruntu.oku(m_goruntuDosyasi, &hata)) {
        if (QFile::exists(m_goruntuDosyasi)) emit hataOlustu(hata);
    } else {
        // Passes decided offline by an earlier run are part of the pass state until written.
        for (const CevrimdisiGunluk::Kayit& k : m_gunluk.kayitlar())
            for (const auto& [tur, binds] : k) m_goruntu.hareketIsle(GecisSorgulari::Tur(tur), binds);
    }
    m_cevrimdisi = true;   // the panel announces it once its lines are connected
}

bool CevrimdisiYonetici::hazir() const {
    if (m_goruntu.bos()) return false;
    const qint64 yas = m_goruntu.alinma().secsTo(Clock::current().now());
    return yas <= qint64(m_azamiSaat) * 3600;
}

QString CevrimdisiYonetici::durumMetni() const {
    if (!m_cevrimdisi) return {};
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
// The change markers of the snapshot's tables ("table=time;..."), and the newest of them.
bool isaretleriOku(const Db& db, QString* isaretler, QDateTime* enYeni) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select table_name, update_time from information_schema.tables "
                                   "where table_schema=database() and table_name in (%1) order by table_name")
                        .arg(QLatin1String(Tablolar))))
        return false;
    while (q.next()) {
        *isaretler += q.value(0).toString() + QLatin1Char('=') + q.value(1).toString() + QLatin1Char(';');
        if (q.value(1).toDateTime() > *enYeni) *enYeni = q.value(1).toDateTime();
    }
    return true;
}
} // namespace

bool CevrimdisiYonetici::isaretlerDegistiMi(const QString& isaretler, const QDateTime& enYeni) {
    const bool degisti = isaretler != m_isaretler || m_birDahaYukle;
    m_isaretler = isaretler;
    // The marker counts whole seconds: a change in the second of a load is caught by one more.
    m_birDahaYukle = degisti && enYeni.isValid() && enYeni.secsTo(QDateTime::currentDateTime()) <= 2;
    return degisti;
}

bool CevrimdisiYonetici::tamYukle() {
    QString hata, isaretler;
    QDateTime enYeni;
    if (isaretleriOku(m_db, &isaretler, &enYeni)) isaretlerDegistiMi(isaretler, enYeni);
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
    if (!y) return;
    // Lost meanwhile: the snapshot in use goes on deciding with the journal's passes in it; the
    // reconnect loads again.
    if (m_cevrimdisi || m_motor.baglantiKopuk()) return;
    if (!y->ok) {
        emit hataOlustu(QStringLiteral("Çevrimdışı anlık görüntü alınamadı: ") + y->hata);
        return;
    }
    y->goruntu.setGunluk(&m_gunluk);
    m_goruntu = std::move(y->goruntu);   // the passes written during the load come with the next tick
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
    bool isaretBak = false, diskTik = false;
    bool isaretOk = false, hareketOk = false;
    QString isaretler;
    QDateTime enYeni, okunma;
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
    t->isaretBak = m_tik % IsaretTik == 0;
    t->diskTik = m_tik % DiskTik == 0;
    const qint64 sonId = m_goruntu.sonHareketId();
    m_okuyucu->calistir(
        [t, sonId](Db* db, const QString&) {
            if (!db) return false;
            t->okunma = Clock::current().now();
            if (t->isaretBak) t->isaretOk = isaretleriOku(*db, &t->isaretler, &t->enYeni);
            t->hareketOk = AnlikGoruntu::yeniHareketleriOku(*db, sonId, &t->hareketler, nullptr);
            return t->hareketOk;
        },
        [this, t] { tikBitti(*t); });
}

void CevrimdisiYonetici::tikBitti(const Tik& t) {
    // Lost meanwhile, or a journal waits: what was read belongs to a state that is gone.
    if (m_cevrimdisi || m_motor.baglantiKopuk() || m_aktarimBekliyor) return;
    // While a load runs the markers are compared after it: a change made during it loads again.
    if (t.isaretOk && m_yukleyici.isNull() && isaretlerDegistiMi(t.isaretler, t.enYeni)) {
        arkaPlandaYukle();
        return;
    }
    if (!t.hareketOk) return;   // not confirmed: the age goes on counting
    m_goruntu.hareketleriEkle(t.hareketler, t.okunma);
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
