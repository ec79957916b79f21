/*
 * Keeps one running copy per user, folder and title through a named local socket. sahiplen first
 * tries to connect as a client. If another copy answers, it sends the bring-to-front message and
 * reports false. Otherwise it takes over the name and listens, emitting oneGetirIstendi when a
 * later copy sends that message.
 */
#include "TekOrnek.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
constexpr int BeklemeMs = 1000;
const QByteArray OneGetir = QByteArrayLiteral("one-getir\n");
} // namespace

TekOrnek::TekOrnek(const QString& baslik, const QString& klasor, QObject* parent)
    : QObject(parent), m_ad(soketAdi(baslik, klasor)) {}

TekOrnek::~TekOrnek() = default;

QString TekOrnek::soketAdi(const QString& baslik, const QString& klasor) {
    // Title and folder may hold any characters; the socket name is a hash of them, per user.
    const QString anahtar = QDir::cleanPath(QDir(klasor).absolutePath()) + QLatin1Char('\n') + baslik;
    // The folder is made absolute and cleaned, so different spellings of one folder hash alike;
    // the first 16 hex digits of the SHA-1 are kept.
    const QByteArray h = QCryptographicHash::hash(anahtar.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("gatekeeper-%1-%2").arg(getuid()).arg(QString::fromLatin1(h));
}

bool TekOrnek::sahiplen() {
    QLocalSocket s;
    s.connectToServer(m_ad);
    if (s.waitForConnected(BeklemeMs)) {
        s.write(OneGetir);
        s.waitForBytesWritten(BeklemeMs);
        s.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket left behind by a copy that died is removed.
    QLocalServer::removeServer(m_ad);
    m_sunucu = new QLocalServer(this);
    // Only the same user may connect to the socket.
    m_sunucu->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_sunucu->listen(m_ad)) return true;
    connect(m_sunucu, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = m_sunucu->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                // The message is matched without its newline anywhere in what has arrived.
                if (c->readAll().contains(OneGetir.trimmed())) emit oneGetirIstendi();
            });
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
    return true;
}
