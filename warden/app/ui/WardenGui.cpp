/*
 * Starts the window program. It checks the program folder argument, then tries the single-instance
 * channel; a running instance is told to show itself and this start ends. Otherwise the settings
 * file is checked, the channel is taken over, and the main window runs until the application loop
 * exits.
 */
#include "WardenGui.h"

#include "Ayarlar.h"
#include "MessageBoxes.h"
#include "ProgramFolder.h"
#include "TAnaForm.h"
#include "TurkceArayuz.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>
#include <unistd.h>

namespace WardenGui {

namespace {
const char* const UygulamaBasligi = "Norvasta Rovere Zavidad";
}

QString tekKopyaAdi(const QString& programKlasoru) {
    // Two program folders (two sites, or a test beside a running demo) and two desktop users
    // each get their own instance.
    const QString gercek = QDir(programKlasoru).canonicalPath();
    // The key joins the title, the desktop user's uid and the folder path. When canonicalPath() is
    // empty, as for a folder that does not exist, the absolute path is used instead.
    const QByteArray anahtar = QByteArray(UygulamaBasligi) + '\n' +
                               QByteArray::number(static_cast<qulonglong>(getuid())) + '\n' +
                               (gercek.isEmpty() ? QDir(programKlasoru).absolutePath() : gercek).toUtf8();
    // The name is "warden-" followed by the first 16 hex digits of the key's SHA-1.
    return QStringLiteral("warden-") +
           QString::fromLatin1(QCryptographicHash::hash(anahtar, QCryptographicHash::Sha1).toHex().left(16));
}

bool ayarDosyasiniDenetle(QWidget* parent) {
    const AyarDosyasiDurumu d = ayarDosyasiDurumu(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    if (!d.hata.isEmpty()) {
        MessageBoxes::warning(parent, QStringLiteral("Ayarlar.ini"), d.hata);
        return false;
    }
    for (const QString& u : d.uyarilar)
        MessageBoxes::warning(parent, QStringLiteral("Ayarlar.ini"), u);
    return true;
}

int run(const QStringList& argsIn) {
    QStringList args = argsIn;
    // Exit code 2 means a bad program folder argument; 1 means a settings file error or a finished
    // program.
    if (!ProgramFolder::takeFromArguments(args)) {
        std::fprintf(stderr, "warden: %s\n", ProgramFolder::error().toLocal8Bit().constData());
        return 2;
    }
    QApplication::setApplicationName(QString::fromUtf8(UygulamaBasligi));
    QApplication::setApplicationDisplayName(QString());
    TurkceArayuz::kur(*static_cast<QApplication*>(QCoreApplication::instance()));
    const QString kanal = tekKopyaAdi(ProgramFolder::path());

    // A running instance answers on the channel: ask it to come forward and stop here.
    {
        QLocalSocket s;
        s.connectToServer(kanal);
        // A connection within 500 ms means another instance is listening; its handler only needs
        // the connection, not the text.
        if (s.waitForConnected(500)) {
            s.write("goster\n");
            s.waitForBytesWritten(500);
            s.disconnectFromServer();
            return 0;
        }
    }
    if (!ayarDosyasiniDenetle(nullptr)) return 1;
    QLocalServer sunucu;
    // A leftover channel from an instance that did not shut down would make listen() fail, so it
    // is removed first.
    QLocalServer::removeServer(kanal);
    sunucu.listen(kanal);

    TAnaForm anaForm;
    QObject::connect(&sunucu, &QLocalServer::newConnection, &anaForm, [&] {
        // Pending connections are discarded unread; any connection restores, raises and activates
        // the window.
        while (QLocalSocket* c = sunucu.nextPendingConnection())
            c->deleteLater();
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
