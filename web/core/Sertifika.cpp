/*
 * Loads or creates the certificate and private key the web view serves with, and turns them into a
 * server TLS configuration plus the certificate's SHA-256 fingerprint. hazirla resolves both
 * paths, calls yap to run openssl only when no certificate was configured and the default file is
 * absent, then reads both PEM files and tries the key as EC, then as RSA.
 */
#include "Sertifika.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>

namespace Sertifika {

namespace {

// The pair is made by the openssl tool (a package dependency); its arguments are fixed apart
// from the two file paths, passed as separate arguments, never through a shell.
bool yap(const QString& crt, const QString& key, QString* hata) {
    // The key file exists owner-only before openssl writes into it, so it is never readable by others.
    QFile k(key);
    // Truncate creates or empties the key file and setPermissions makes it owner-only before
    // openssl runs; if either fails, openssl is never started.
    if (!k.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !k.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *hata = QStringLiteral("%1 yazılamadı: %2").arg(key, k.errorString());
        return false;
    }
    k.close();
    QProcess p;
    // Merged channels let readAll after a failure return openssl's error text, which becomes
    // *hata.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A self-signed P-256 EC certificate, an unencrypted key (-nodes), valid for 3650 days, with a
    // subject and SAN for localhost and 127.0.0.1.
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"), QStringLiteral("/CN=warden-web"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
             QStringLiteral("-keyout"), key, QStringLiteral("-out"), crt});
    // If openssl cannot start, for example when it is not on PATH, the empty key file is removed
    // so that no stray key is left behind.
    if (!p.waitForStarted(10000)) {
        QFile::remove(key);
        *hata = QStringLiteral("openssl çalıştırılamadı: %1").arg(p.errorString());
        return false;
    }
    // The outcome is judged by the exit status and code below, not by this call's return value.
    p.waitForFinished(60000);
    // A crash or a nonzero exit removes both files, so the next hazirla finds no certificate and
    // makes the pair again.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QFile::remove(key);
        QFile::remove(crt);
        *hata = QStringLiteral("sertifika yapılamadı: %1").arg(QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    // Set again after openssl has written, so the key ends up owner-only however the tool wrote
    // it.
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

QString parmakIzi(const QSslCertificate& c) {
    // The digest over the certificate, in uppercase hex, is split into byte pairs: 32 bytes give
    // 64 digits and 32 groups joined by 31 colons.
    const QByteArray hex = c.digest(QCryptographicHash::Sha256).toHex().toUpper();
    QStringList l;
    for (qsizetype i = 0; i < hex.size(); i += 2) l << QString::fromLatin1(hex.mid(i, 2));
    return l.join(QLatin1Char(':'));
}

bool hazirla(const QString& sertifika, const QString& anahtar, const QString& klasor, Sonuc* sonuc, QString* hata) {
    // Both paths or neither: with only one, the other would fall back to a default file that may
    // belong to a different pair.
    if (sertifika.isEmpty() != anahtar.isEmpty()) {
        *hata = QStringLiteral("[Web] Sertifika ile Anahtar birlikte verilmeli");
        return false;
    }
    sonuc->sertifikaYolu = sertifika.isEmpty() ? QDir(klasor).filePath(QStringLiteral("warden-web.crt")) : sertifika;
    sonuc->anahtarYolu = anahtar.isEmpty() ? QDir(klasor).filePath(QStringLiteral("warden-web.key")) : anahtar;
    // A pair is made only when no certificate was configured and the default file is missing; a
    // configured path that is missing is reported by the open below instead.
    if (sertifika.isEmpty() && !QFileInfo::exists(sonuc->sertifikaYolu)) {
        if (!yap(sonuc->sertifikaYolu, sonuc->anahtarYolu, hata)) return false;
        sonuc->yeniYapildi = true;
    }
    QFile cf(sonuc->sertifikaYolu), kf(sonuc->anahtarYolu);
    if (!cf.open(QIODevice::ReadOnly)) {
        *hata = QStringLiteral("%1 okunamadı: %2").arg(sonuc->sertifikaYolu, cf.errorString());
        return false;
    }
    if (!kf.open(QIODevice::ReadOnly)) {
        *hata = QStringLiteral("%1 okunamadı: %2").arg(sonuc->anahtarYolu, kf.errorString());
        return false;
    }
    // Every PEM certificate in the file is taken, so a server certificate followed by
    // intermediates is served as one chain.
    const QList<QSslCertificate> zincir = QSslCertificate::fromDevice(&cf, QSsl::Pem);
    const QByteArray anahtarBaytlari = kf.readAll();
    // No passphrase is given, so only unencrypted keys load; EC is tried first because yap makes
    // EC, and RSA covers configured keys.
    QSslKey k(anahtarBaytlari, QSsl::Ec, QSsl::Pem);
    if (k.isNull()) k = QSslKey(anahtarBaytlari, QSsl::Rsa, QSsl::Pem);
    if (zincir.isEmpty() || zincir.first().isNull()) {
        *hata = QStringLiteral("%1 bir PEM sertifikası değil").arg(sonuc->sertifikaYolu);
        return false;
    }
    if (k.isNull()) {
        *hata = QStringLiteral("%1 bir PEM özel anahtarı (EC ya da RSA, parolasız) değil").arg(sonuc->anahtarYolu);
        return false;
    }
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificateChain(zincir);
    c.setPrivateKey(k);
    // Clients are not asked for certificates.
    c.setPeerVerifyMode(QSslSocket::VerifyNone);
    c.setProtocol(QSsl::TlsV1_2OrLater);
    sonuc->yapilandirma = c;
    sonuc->parmakIzi = parmakIzi(zincir.first());
    return true;
}

} // namespace Sertifika
