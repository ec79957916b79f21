/*
 * Runs report scripts in an embedded PHP engine that is started once per process and reused.
 * calistir refuses a run while another is active or when the file is missing. It starts the engine
 * on first use and runs the script as one request, with the stored variables set as global
 * strings. During the request the engine's output and error callbacks reach the run's state
 * through g_calisma: they collect output, handle progress markers and record errors. iptal and the
 * output limit stop the script by raising the engine's timeout flags. The program's signal
 * handlers are saved and put back around engine start and each request.
 */
#include "PhpMotoru.h"

#include <QFileInfo>

#include <csignal>
#include <cstring>

extern "C" {
#include <sapi/embed/php_embed.h>
}

namespace {

// State of the current run, reached from the engine's C callbacks.
struct Calisma {
    PhpSonucu* sonuc = nullptr;
    const PhpMotoru::Ayarlar* ayarlar = nullptr;
    int konum = 0;              // the bar's position
    bool durdur = false;        // cancel or output limit: drop everything that follows
    // The first reason that ends the run. It stays Tamam when the script finishes normally.
    PhpSonucu::Durum neden = PhpSonucu::Tamam;
};
// Points at the run's state only while calistir runs a request. Callbacks that come outside a run
// do nothing.
Calisma* g_calisma = nullptr;

// Only the first stop request counts, and later calls keep the first reason.
void durdurIste(PhpSonucu::Durum neden) {
    if (!g_calisma || g_calisma->durdur) return;
    g_calisma->durdur = true;
    g_calisma->neden = neden;
    // The engine stops at its next opcode as on a timeout.
    zend_atomic_bool_store_ex(&EG(timed_out), true);
    zend_atomic_bool_store_ex(&EG(vm_interrupt), true);
}

// Every chunk is counted, even after a stop. A marker chunk calls ilerleme only when its value
// changes, so "<?---45---" twice gives one call with 45. The chunk that would pass ciktiSiniri is
// dropped and stops the run. Returning len tells the engine that dropped chunks were written too.
size_t ciktiYaz(const char* str, size_t len) {
    if (!g_calisma) return len;
    Calisma& c = *g_calisma;
    ++c.sonuc->parcaSayisi;
    if (!c.durdur) {
        const QByteArray parca(str, qsizetype(len));
        int deger = 0;
        if (PhpMotoru::isaretMi(parca, &deger)) {
            if (deger != c.konum) {
                c.konum = deger;
                if (c.ayarlar->ilerleme) c.ayarlar->ilerleme(deger);
            }
        } else if (c.ayarlar->ciktiSiniri > 0 && c.sonuc->cikti.size() + qsizetype(len) > c.ayarlar->ciktiSiniri) {
            durdurIste(PhpSonucu::CiktiSiniri);
        } else {
            c.sonuc->cikti.append(parca);
        }
    }
    if (c.ayarlar->parcaSonrasi) c.ayarlar->parcaSonrasi();
    return len;
}

void logYaz(const char*, int) {}   // errors reach the output and the result; no log file

QString hataTuru(int tip) {
    switch (tip) {
    case E_ERROR: case E_CORE_ERROR: case E_COMPILE_ERROR: case E_USER_ERROR: case E_RECOVERABLE_ERROR:
        return QStringLiteral("Fatal error");
    case E_WARNING: case E_CORE_WARNING: case E_COMPILE_WARNING: case E_USER_WARNING:
        return QStringLiteral("Warning");
    case E_PARSE: return QStringLiteral("Parse error");
    case E_NOTICE: case E_USER_NOTICE: return QStringLiteral("Notice");
    default: return QStringLiteral("Unknown error");
    }
}

// Errors of these types are recorded even when error_reporting or @ silences them.
constexpr int OlumculHatalar = E_ERROR | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR | E_RECOVERABLE_ERROR | E_PARSE;

void hataKaydet(int tip, zend_string* dosya, uint32_t satir, zend_string* mesaj) {
    if (!g_calisma) return;
    tip &= E_ALL;   // without E_DONT_BAIL and the like
    const bool olumcul = (tip & OlumculHatalar) != 0;
    if (!olumcul && !(EG(error_reporting) & tip)) return;   // silenced by @ or error_reporting
    PhpHatasi h;
    h.tur = hataTuru(tip);
    h.mesaj = mesaj ? QString::fromUtf8(ZSTR_VAL(mesaj), qsizetype(ZSTR_LEN(mesaj))) : QString();
    h.dosya = dosya ? QString::fromUtf8(ZSTR_VAL(dosya), qsizetype(ZSTR_LEN(dosya))) : QString();
    h.satir = int(satir);
    g_calisma->sonuc->hatalar << h;
    // A stop requested earlier keeps its reason. A cancel that the engine then reports as a
    // timeout fatal error therefore stays Iptal.
    if (olumcul && g_calisma->neden == PhpSonucu::Tamam && !g_calisma->durdur) {
        // The engine's own timeout is reported as this fatal error.
        g_calisma->neden = h.mesaj.startsWith(QLatin1String("Maximum execution time")) ? PhpSonucu::SureAsildi
                                                                                        : PhpSonucu::Hata;
    }
}

// Set in baslat before zend_error_cb is replaced, because hataIsleyici calls it for every error.
void (*g_asilHataIsleyici)(int, zend_string*, const uint32_t, zend_string*) = nullptr;

// Sees every error the engine reports, then lets the engine print it as usual.
void hataIsleyici(int tip, zend_string* dosya, const uint32_t satir, zend_string* mesaj) {
    hataKaydet(tip, dosya, satir, mesaj);
    g_asilHataIsleyici(tip, dosya, satir, mesaj);
}

// The program's handlers of the signals the engine takes over; put back after the engine
// starts and after every request.
constexpr int KorunanSinyaller[] = {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGCHLD};
// Holds one saved handler per signal, at the same index as in KorunanSinyaller.
struct sigaction g_programSinyalleri[sizeof(KorunanSinyaller) / sizeof(int)];

void sinyalleriSakla() {
    for (size_t i = 0; i < sizeof(KorunanSinyaller) / sizeof(int); ++i)
        sigaction(KorunanSinyaller[i], nullptr, &g_programSinyalleri[i]);
}
void sinyalleriGeriYukle() {
    for (size_t i = 0; i < sizeof(KorunanSinyaller) / sizeof(int); ++i)
        sigaction(KorunanSinyaller[i], &g_programSinyalleri[i], nullptr);
}

// Sets an ini entry at runtime with system-level permission. The name string is released after the
// call.
void iniAyarla(const char* ad, const char* deger) {
    zend_string* n = zend_string_init(ad, strlen(ad), 0);
    zend_alter_ini_entry_chars(n, deger, strlen(deger), PHP_INI_SYSTEM, PHP_INI_STAGE_RUNTIME);
    zend_string_release(n);
}

// Each variable reaches the script as a PHP string and replaces any global of the same name.
void globalKoy(const QByteArray& ad, const QByteArray& deger) {
    zval z;
    ZVAL_STRINGL(&z, deger.constData(), size_t(deger.size()));
    zend_hash_str_update(&EG(symbol_table), ad.constData(), size_t(ad.size()), &z);
}

// The request itself. Only plain locals here: a fatal error unwinds with longjmp.
bool istekCalistir(const char* dosya, const QList<QPair<QByteArray, QByteArray>>* degiskenler, const char* zaman,
                   const char* hataRaporlama) {
    // Tells whether a request was opened. After a fatal error or a timeout, control lands past
    // zend_end_try, and the request must still be shut down.
    bool basladi = false;
    // Headers are marked as sent so none are printed. Errors are shown as HTML in the output and
    // not logged, and the time limit comes from the caller.
    zend_first_try {
        if (php_request_startup() == FAILURE) return false;
        basladi = true;
        SG(headers_sent) = 1;
        SG(request_info).no_headers = 1;
        iniAyarla("display_errors", "1");
        iniAyarla("html_errors", "1");
        iniAyarla("log_errors", "0");
        iniAyarla("error_reporting", hataRaporlama);
        EG(hard_timeout) = 0;   // a second timeout would end the whole process
        iniAyarla("max_execution_time", zaman);
        for (const auto& d : *degiskenler) globalKoy(d.first, d.second);
        zend_file_handle fh;
        zend_stream_init_filename(&fh, dosya);
        php_execute_script(&fh);
        zend_destroy_file_handle(&fh);
    }
    zend_end_try();
    if (basladi) php_request_shutdown(nullptr);
    // True even when the script failed. The failure shows in the recorded errors and the reason.
    return true;
}

} // namespace

QString PhpHatasi::metin() const {
    return QStringLiteral("%1: %2 in %3 on line %4").arg(tur, mesaj, dosya).arg(satir);
}

QString PhpSonucu::aciklama() const {
    // Prefers the first fatal or parse error, then the last recorded error, and gives an empty
    // string when there are none.
    auto ilkOlumcul = [this]() {
        for (const PhpHatasi& h : hatalar)
            if (h.tur == QLatin1String("Fatal error") || h.tur == QLatin1String("Parse error")) return h.metin();
        return hatalar.isEmpty() ? QString() : hatalar.last().metin();
    };
    switch (durum) {
    case Tamam: return QString();
    case DosyaYok: return ilkOlumcul();
    case MotorYok: return ilkOlumcul();
    case Hata: return QStringLiteral("Rapor betiği hata ile sonlandı: ") + ilkOlumcul();
    case SureAsildi: return QStringLiteral("Rapor betiği zaman sınırını aştı ve durduruldu.");
    case CiktiSiniri: return QStringLiteral("Rapor çıktısı sınırı aştı (%1 bayt); betik durduruldu.").arg(cikti.size());
    case Iptal: return QStringLiteral("Rapor iptal edildi.");
    }
    return QString();
}

// One engine per process, built on the first call.
PhpMotoru& PhpMotoru::tek() {
    static PhpMotoru motor;
    return motor;
}

// "<?---45---" is trimmed, loses its first 5 bytes to give "45---", and is cut at "---" to give
// 45. A marker whose value is not a number gives 0 but still counts as a marker, so it never
// reaches the output.
bool PhpMotoru::isaretMi(const QByteArray& parca, int* deger) {
    const QByteArray t = parca.trimmed();
    if (!t.startsWith("<?---")) return false;
    // "<?---45---" splits at every "---": the second piece is the value.
    QByteArray ikinci = t.mid(5);
    const int son = ikinci.indexOf("---");
    if (son >= 0) ikinci.truncate(son);
    bool ok = false;
    const int v = ikinci.trimmed().toInt(&ok);
    *deger = ok ? v : 0;
    return true;
}

// The name is trimmed. An existing name gets the new value in its old place. Variables stay for
// later runs until degiskenleriTemizle.
void PhpMotoru::VarEkleSTR(const QString& ad, const QString& deger) {
    const QString a = ad.trimmed();
    for (auto& d : m_degiskenler)
        if (d.first == a) {
            d.second = deger;
            return;
        }
    m_degiskenler.append({a, deger});
}
void PhpMotoru::VarEkle(const QString& ad, qint64 deger) { VarEkleSTR(ad, QString::number(deger)); }
// The script receives the strings "True" or "False", not PHP booleans.
void PhpMotoru::VarEkleBoolean(const QString& ad, bool deger) {
    VarEkleSTR(ad, deger ? QStringLiteral("True") : QStringLiteral("False"));
}
void PhpMotoru::degiskenleriTemizle() { m_degiskenler.clear(); }

// Has no effect when no request is running.
void PhpMotoru::iptal() {
    if (m_calisiyor) durdurIste(PhpSonucu::Iptal);
}

// The output and log callbacks must be set before php_embed_init. Signals are saved before the
// start and put back after it, because the engine installs its own handlers.
bool PhpMotoru::baslat(QString* hata) {
    if (m_basladi) return true;
    sinyalleriSakla();
    php_embed_module.ub_write = ciktiYaz;
    php_embed_module.log_message = logYaz;
    static char ad[] = "warden";
    static char* argv[] = {ad, nullptr};
    const int sonuc = php_embed_init(1, argv);
    sinyalleriGeriYukle();
    if (sonuc != SUCCESS) {
        *hata = QStringLiteral("PHP motoru başlatılamadı");
        return false;
    }
    // php_embed_init leaves a request open; every report opens its own.
    php_request_shutdown(nullptr);
    // Put back again, because the request shutdown can change handlers too.
    sinyalleriGeriYukle();
    g_asilHataIsleyici = zend_error_cb;
    zend_error_cb = hataIsleyici;
    m_basladi = true;
    return true;
}

PhpSonucu PhpMotoru::calistir(const QString& dosya, const Ayarlar& ayarlar) {
    PhpSonucu sonuc;
    // A second run while one is active, for example one started from a progress callback, gets an
    // error without touching the engine.
    if (m_calisiyor) {
        sonuc.durum = PhpSonucu::Hata;
        sonuc.hatalar << PhpHatasi{QStringLiteral("Fatal error"), QStringLiteral("Başka bir rapor çalışıyor"), dosya, 0};
        return sonuc;
    }
    if (!QFileInfo(dosya).isFile()) {
        sonuc.durum = PhpSonucu::DosyaYok;
        sonuc.hatalar << PhpHatasi{QStringLiteral("Fatal error"),
                                   QStringLiteral("Rapor dosyası bulunamadı: %1").arg(dosya), dosya, 0};
        return sonuc;
    }
    QString hata;
    if (!baslat(&hata)) {
        sonuc.durum = PhpSonucu::MotorYok;
        sonuc.hatalar << PhpHatasi{QStringLiteral("Fatal error"), hata, dosya, 0};
        return sonuc;
    }
    QList<QPair<QByteArray, QByteArray>> degiskenler;
    for (const auto& d : m_degiskenler) degiskenler.append({d.first.toUtf8(), d.second.toUtf8()});
    const QByteArray yol = QFileInfo(dosya).absoluteFilePath().toUtf8();
    // A negative limit becomes 0, which PHP's max_execution_time treats as no limit.
    const QByteArray zaman = QByteArray::number(qMax(0, ayarlar.zamanSiniriSn));
    const QByteArray raporlama = QByteArray::number(ayarlar.hataRaporlama);

    // The state lives on this stack frame, so g_calisma is cleared as soon as the request returns.
    Calisma calisma;
    calisma.sonuc = &sonuc;
    calisma.ayarlar = &ayarlar;
    g_calisma = &calisma;
    m_calisiyor = true;
    sinyalleriSakla();   // the handlers as the program has them now
    const bool ok = istekCalistir(yol.constData(), &degiskenler, zaman.constData(), raporlama.constData());
    m_calisiyor = false;
    g_calisma = nullptr;
    sinyalleriGeriYukle();

    // False means the request could not be started. Otherwise the status is the reason recorded by
    // the callbacks.
    if (!ok) {
        sonuc.durum = PhpSonucu::MotorYok;
        sonuc.hatalar << PhpHatasi{QStringLiteral("Fatal error"), QStringLiteral("PHP isteği başlatılamadı"), dosya, 0};
    } else {
        sonuc.durum = calisma.neden;
    }
    return sonuc;
}
