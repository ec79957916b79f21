#include "WardenGui.h"

#include "ProgramFolder.h"
#include "TAnaForm.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>
#include <unistd.h>

namespace WardenGui {

namespace {
const char* const UygulamaBasligi = "Norvasta Rovere Zavidad";
}

QString tekKopyaAdi() {
    const QByteArray anahtar = QByteArray(UygulamaBasligi) + '/' + QByteArray::number(static_cast<qulonglong>(getuid()));
    return QStringLiteral("warden-") +
           QString::fromLatin1(QCryptographicHash::hash(anahtar, QCryptographicHash::Sha1).toHex().left(16));
}

int run(const QStringList& argsIn) {
    QStringList args = argsIn;
    if (!ProgramFolder::takeFromArguments(args)) {
        std::fputs("warden: --dir needs a folder\n", stderr);
        return 2;
    }
    QApplication::setApplicationName(QString::fromUtf8(UygulamaBasligi));
    QApplication::setApplicationDisplayName(QString());

    // A running instance answers on the channel: ask it to come forward and stop here.
    {
        QLocalSocket s;
        s.connectToServer(tekKopyaAdi());
        if (s.waitForConnected(500)) {
            s.write("goster\n");
            s.waitForBytesWritten(500);
            s.disconnectFromServer();
            return 0;
        }
    }
    QLocalServer sunucu;
    QLocalServer::removeServer(tekKopyaAdi());
    sunucu.listen(tekKopyaAdi());

    TAnaForm anaForm;
    QObject::connect(&sunucu, &QLocalServer::newConnection, &anaForm, [&] {
        while (QLocalSocket* c = sunucu.nextPendingConnection()) c->deleteLater();
        anaForm.setWindowState(anaForm.windowState() & ~Qt::WindowMinimized);
        anaForm.show();
        anaForm.raise();
        anaForm.activateWindow();
    });
    anaForm.show();
    const int rc = QApplication::exec();
    return anaForm.programBitti() ? 1 : rc;
}

} // namespace WardenGui
