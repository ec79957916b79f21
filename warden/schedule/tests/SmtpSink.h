/*
 * Runs the sink script with python3 on a port from bosPort() and a private temporary folder, waits
 * up to 15 seconds for it to report READY, and reads the stored mails back as text; the destructor
 * asks the process to stop and kills it if it has not ended after 5 seconds.
 */
#pragma once
// A local SMTP sink (aiosmtpd, Debian's python3) in its own process for the mail tests.
#include "BosPort.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

// The sink in its own process; messages land in dir()/<n>.eml with the envelope in <n>.env.
class SmtpSink {
public:
    explicit SmtpSink(QStringList ekler = {}) : m_port(bosPort()) {
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start(QStringLiteral("/usr/bin/python3"),
                     QStringList{TestDatabase::sourceFile(QStringLiteral("warden/schedule/tests/smtp_sink.py")),
                                 QString::number(m_port), m_dir.path()} +
                         ekler);
        // Only the first output that arrives is checked, so READY has to be in it; otherwise
        // hazir() stays false.
        m_hazir = m_proc.waitForReadyRead(15000) && m_proc.readAll().contains("READY");
    }
    ~SmtpSink() {
        m_proc.terminate();
        if (!m_proc.waitForFinished(5000)) m_proc.kill();
    }
    bool hazir() const { return m_hazir; }
    int port() const { return m_port; }
    QString dizin() const { return m_dir.path(); }
    QStringList mesajlar() const {
        QStringList l;
        const auto dosyalar = QDir(m_dir.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
        for (const QString& f : dosyalar) {
            QFile d(m_dir.filePath(f));
            d.open(QIODevice::ReadOnly);
            QFile z(m_dir.filePath(QString(f).replace(QStringLiteral(".eml"), QStringLiteral(".env"))));
            z.open(QIODevice::ReadOnly);
            // Each entry is the envelope, a newline, then the message, both read as Latin-1; the
            // tests look for "to " lines in the envelope part.
            l << QString::fromLatin1(z.readAll() + "\n" + d.readAll());
        }
        return l;
    }

private:
    QTemporaryDir m_dir;
    int m_port;
    QProcess m_proc;
    bool m_hazir = false;
};
