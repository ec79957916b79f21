#pragma once
#include <QSslConfiguration>
#include <QString>

// The web view's TLS identity. With certificate and key files configured they are loaded; with
// none, warden-web.crt and warden-web.key of the program folder are used, made at the first start
// as a self-signed pair (the key owner-only, 0600). The SHA-256 fingerprint is what a phone's
// user compares when the browser asks about the self-signed certificate.
namespace Sertifika {

struct Sonuc {
    QSslConfiguration yapilandirma;
    QString parmakIzi;      // "AB:CD:..." SHA-256 of the certificate
    QString sertifikaYolu, anahtarYolu;
    bool yeniYapildi = false;
};

// False with *hata when the files cannot be read, do not belong together, or making the pair failed (a key that does not match its
// certificate shows as failed handshakes).
bool hazirla(const QString& sertifika, const QString& anahtar, const QString& klasor, Sonuc* sonuc, QString* hata);

QString parmakIzi(const QSslCertificate& c);

} // namespace Sertifika
