/*
 * Sends ready-built messages over SMTP through one libcurl easy handle held in Ic. baglan creates
 * the handle, sets the server, login, TLS and timeouts, and proves them with a NOOP. gonder sets
 * the envelope and body on the same handle and performs again, so later messages reuse the
 * connection. calistir turns any curl failure into hata(). kapat, or a failed baglan, drops Ic,
 * and the next gonder reconnects.
 */
#include "SmtpIstemci.h"

#include <curl/curl.h>
#include <cstring>
#include <mutex>

// Owns the curl handle and the recipient list; destroying it ends the connection.
struct SmtpIstemci::Ic {
    CURL* curl = nullptr;
    curl_slist* alicilar = nullptr;
    // govde and okunan feed the read callback during an upload; okunan counts the bytes already
    // handed to curl.
    QByteArray govde;
    qsizetype okunan = 0;
    // curl writes its detailed error text here, and calistir prefers it over the generic text for
    // the code.
    char hataTamponu[CURL_ERROR_SIZE] = {};

    ~Ic() {
        if (alicilar) curl_slist_free_all(alicilar);
        if (curl) curl_easy_cleanup(curl);
    }
};

namespace {
// Upload read callback that copies at most boyut*adet bytes from where the last call stopped. For
// example, a 100-byte body with a 64-byte buffer gives 64, then 36, then 0, which curl takes as
// the end of the message.
size_t oku(char* hedef, size_t boyut, size_t adet, void* kullanici) {
    auto* veri = static_cast<std::pair<QByteArray*, qsizetype*>*>(kullanici);
    const qsizetype kalan = veri->first->size() - *veri->second;
    const qsizetype n = qMin<qsizetype>(kalan, qsizetype(boyut * adet));
    if (n > 0) std::memcpy(hedef, veri->first->constData() + *veri->second, size_t(n));
    *veri->second += n;
    return size_t(n);
}

// Discards any response data curl delivers, reporting all of it consumed so the transfer goes on.
size_t yut(char*, size_t boyut, size_t adet, void*) { return boyut * adet; }

QByteArray zarf(const QString& adres) { return "<" + adres.trimmed().toUtf8() + ">"; }

// An address goes into the MAIL FROM / RCPT TO command line as it is: a line break or angle
// bracket in it would end that command and start another.
bool zarfaUyar(const QString& adres) {
    for (QChar c : adres.trimmed())
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('<') || c == QLatin1Char('>')) return false;
    return true;
}
} // namespace

SmtpIstemci::SmtpIstemci(Ayarlar ayarlar) : m_ayarlar(std::move(ayarlar)) {
    // The global curl setup runs once per process, whichever object is made first.
    static std::once_flag bir;
    std::call_once(bir, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

SmtpIstemci::~SmtpIstemci() = default;

void SmtpIstemci::kapat() { m_ic.reset(); }

bool SmtpIstemci::calistir(const char* ne) {
    const CURLcode r = curl_easy_perform(m_ic->curl);
    if (r == CURLE_OK) return true;
    // The error text names the step, the server and the port, but never the login.
    const QString ayrinti = m_ic->hataTamponu[0] ? QString::fromUtf8(m_ic->hataTamponu)
                                                 : QString::fromUtf8(curl_easy_strerror(r));
    m_hata = QStringLiteral("%1 (%2:%3): %4").arg(QString::fromUtf8(ne), m_ayarlar.sunucu).arg(m_ayarlar.port).arg(ayrinti);
    return false;
}

bool SmtpIstemci::baglan() {
    m_hata.clear();
    // Making a new Ic destroys any previous one, so calling baglan again closes the old connection
    // first.
    m_ic = std::make_unique<Ic>();
    m_ic->curl = curl_easy_init();
    if (!m_ic->curl) {
        m_hata = QStringLiteral("SMTP istemcisi başlatılamadı");
        return false;
    }
    CURL* c = m_ic->curl;
    const QByteArray url = "smtp://" + m_ayarlar.sunucu.trimmed().toUtf8() + ":" + QByteArray::number(m_ayarlar.port);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_ic->hataTamponu);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Values below 1 become 1, and the whole transfer may take four times the connect limit: 30
    // gives 30 seconds to connect and 120 in total.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, m_ayarlar.zamanAsimiSn)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, m_ayarlar.zamanAsimiSn) * 4));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, yut);
    if (!m_ayarlar.kullanici.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, m_ayarlar.kullanici.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_ayarlar.parola.toUtf8().constData());
    }
    if (m_ayarlar.ssl) {
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!m_ayarlar.caDosyasi.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, m_ayarlar.caDosyasi.toLocal8Bit().constData());
    } else {
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }
    // Connect, STARTTLS, login and one NOOP: proves the connection before any report runs.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    const bool ok = calistir("SMTP bağlantısı kurulamadı");
    // The custom request must be cleared, or every later perform would send NOOP again instead of
    // the mail.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    // On failure Ic is dropped, so the next gonder tries a fresh connection.
    if (!ok) m_ic.reset();
    return ok;
}

bool SmtpIstemci::gonder(const QString& kimden, const QString& kime, const QByteArray& mesaj) {
    m_hata.clear();
    // Both addresses are checked before connecting, so a bad address never opens a connection.
    for (const QString& adres : {kimden, kime})
        if (!zarfaUyar(adres)) {
            m_hata = QStringLiteral("Geçersiz e-posta adresi: %1").arg(adres.simplified());
            return false;
        }
    if (!m_ic && !baglan()) return false;
    CURL* c = m_ic->curl;
    // The previous message's recipient list is freed before a new list holding only this recipient
    // is built.
    if (m_ic->alicilar) curl_slist_free_all(m_ic->alicilar);
    m_ic->alicilar = curl_slist_append(nullptr, zarf(kime).constData());
    m_ic->govde = mesaj;
    m_ic->okunan = 0;
    // The error buffer is cleared so that text from an earlier failure is not reported for this
    // one.
    m_ic->hataTamponu[0] = 0;
    std::pair<QByteArray*, qsizetype*> kaynak{&m_ic->govde, &m_ic->okunan};
    const QByteArray gonderen = zarf(kimden);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, gonderen.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, m_ic->alicilar);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, oku);
    curl_easy_setopt(c, CURLOPT_READDATA, &kaynak);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    const bool ok = calistir("E-posta gönderilemedi");
    // Upload and recipients are reset so the handle is not left pointing at this call's data.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    return ok;
}
