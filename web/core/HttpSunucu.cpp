#include "HttpSunucu.h"

#include <QSslSocket>
#include <QTimer>

HttpSunucu::HttpSunucu(Isleyici isleyici, QObject* parent) : QTcpServer(parent), m_isleyici(std::move(isleyici)) {}

void HttpSunucu::incomingConnection(qintptr tanitici) {
    QTcpSocket* s = m_tlsVar ? new QSslSocket(this) : new QTcpSocket(this);
    if (!s->setSocketDescriptor(tanitici)) {
        delete s;
        return;
    }
    if (m_acik >= AzamiBaglanti) {
        s->abort();
        s->deleteLater();
        return;
    }
    ++m_acik;
    connect(s, &QObject::destroyed, this, [this] { --m_acik; });
    baglantiKur(s);
    if (auto* ssl = qobject_cast<QSslSocket*>(s)) {
        ssl->setSslConfiguration(m_tls);
        // A failed handshake (a plain-HTTP client, a rejected certificate) only ends that connection.
        connect(ssl, &QSslSocket::sslErrors, ssl, [ssl](const QList<QSslError>&) { ssl->abort(); });
        ssl->startServerEncryption();
    }
}

void HttpSunucu::baglantiKur(QTcpSocket* s) {
    auto* bekci = new QTimer(s);
    bekci->setSingleShot(true);
    bekci->start(m_tlsVar ? TlsSure : BostaSure);
    connect(bekci, &QTimer::timeout, s, [s] { s->abort(); });
    connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QAbstractSocket::errorOccurred, s, [s](QAbstractSocket::SocketError) {
        if (s->state() != QAbstractSocket::ConnectedState) s->deleteLater();
    });
    auto tampon = std::make_shared<QByteArray>();
    auto kapaniyor = std::make_shared<bool>(false);
    if (auto* ssl = qobject_cast<QSslSocket*>(s))
        connect(ssl, &QSslSocket::encrypted, s, [bekci] { bekci->start(BostaSure); });
    connect(s, &QIODevice::readyRead, s, [this, s, bekci, tampon, kapaniyor] {
        if (*kapaniyor) {
            s->readAll();
            return;
        }
        // Never more than one head and body's worth in memory.
        tampon->append(s->read(HttpOkuyucu::AzamiBaslik + HttpOkuyucu::AzamiGovde + 1 - tampon->size()));
        for (;;) {
            HttpIstek istek;
            int hata = 0;
            const auto sonuc = HttpOkuyucu::oku(*tampon, &istek, &hata);
            if (sonuc == HttpOkuyucu::Sonuc::Eksik) {
                if (s->bytesAvailable() > 0) QTimer::singleShot(0, s, [s] { emit s->readyRead(); });
                return;
            }
            if (sonuc == HttpOkuyucu::Sonuc::Hatali) {
                *kapaniyor = true;
                tampon->clear();
                s->write(yanitBaytlari(HttpYanit::hata(hata, QString::fromLatin1(durumMetni(hata))), m_tlsVar, true));
                // What the client still sends is read and dropped for a moment before closing: closing
                // with unread bytes would reset the connection and lose the answer on the way.
                bekci->stop();
                QTimer::singleShot(1000, s, [s] {
                    s->disconnectFromHost();
                    QTimer::singleShot(5000, s, [s] { s->abort(); });   // a client that does not read
                });
                return;
            }
            istek.adres = s->peerAddress();
            bekci->start(BostaSure);
            HttpYanit y = m_isleyici(istek);
            const bool kapat = istek.baglantiKapansin();
            s->write(yanitBaytlari(y, m_tlsVar, kapat));
            if (kapat) {
                *kapaniyor = true;
                s->disconnectFromHost();
                bekci->start(5000);   // a client that does not read its answer
                return;
            }
        }
    });
}
