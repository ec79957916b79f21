#pragma once
#include "HttpIstek.h"

#include <QSslConfiguration>
#include <QTcpServer>

#include <functional>

// The web view's listener: HTTP/1.1 with keep-alive, over TLS when a configuration is given.
// Requests of a connection are answered one after the other on this thread. A connection that
// sends nothing complete within BostaSure is closed (a slow client cannot hold a slot), and
// beyond AzamiBaglanti open connections new ones are closed at once.
class HttpSunucu : public QTcpServer {
    Q_OBJECT
public:
    using Isleyici = std::function<HttpYanit(const HttpIstek&)>;
    static constexpr int AzamiBaglanti = 256;
    static constexpr int BostaSure = 30000;    // ms without a complete request
    static constexpr int TlsSure = 10000;      // ms for the TLS handshake

    explicit HttpSunucu(Isleyici isleyici, QObject* parent = nullptr);
    // Without this the server speaks plain HTTP.
    void setTls(const QSslConfiguration& c) { m_tls = c; m_tlsVar = true; }
    bool tls() const { return m_tlsVar; }
    int acikBaglanti() const { return m_acik; }

protected:
    void incomingConnection(qintptr tanitici) override;

private:
    void baglantiKur(QTcpSocket* s);
    Isleyici m_isleyici;
    QSslConfiguration m_tls;
    bool m_tlsVar = false;
    int m_acik = 0;
};
