#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

// The SMTP client of report mails (libcurl). With the SSL switch on, TLS is negotiated after
// connecting (STARTTLS, required), TLS 1.2 or later, with the server's certificate verified
// against the system's CAs or the CA file of the settings; without it no TLS is negotiated.
// One object is one connection: baglan() logs in (a NOOP after the login proves it works), every
// gonder() reuses that connection. The password never appears in an error text.
class SmtpIstemci {
public:
    struct Ayarlar {
        QString sunucu;
        int port = 25;
        QString kullanici;
        QString parola;
        bool ssl = false;
        QString caDosyasi;
        int zamanAsimiSn = 30;
    };

    explicit SmtpIstemci(Ayarlar ayarlar);
    ~SmtpIstemci();
    SmtpIstemci(const SmtpIstemci&) = delete;
    SmtpIstemci& operator=(const SmtpIstemci&) = delete;

    // Connects and logs in; false and hata() when the server cannot be reached or refuses.
    bool baglan();
    // Sends one message (already built, CRLF lines) from `kimden` to `kime`.
    bool gonder(const QString& kimden, const QString& kime, const QByteArray& mesaj);
    void kapat();

    const QString& hata() const { return m_hata; }

private:
    struct Ic;
    bool calistir(const char* ne);

    Ayarlar m_ayarlar;
    std::unique_ptr<Ic> m_ic;
    QString m_hata;
};
