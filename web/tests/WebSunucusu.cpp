/*
 * Starts warden-web as a child process for tests and talks to it over raw TCP. baslat starts it
 * with --dir, --port 0 and extra arguments, then reads its output until the "dinleniyor" line
 * gives the scheme and port; the destructor stops the process. gonder writes bytes exactly as
 * given and parses a single answer into status, header list and body. getir and girisYap build a
 * GET and a login POST on top of gonder, each with Connection: close.
 */
#include "WebSunucusu.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

WebSunucusu::~WebSunucusu() {
    // terminate first, then kill if the process has not ended within 5 seconds; each wait is 5
    // seconds.
    if (m_surec.state() != QProcess::NotRunning) {
        m_surec.terminate();
        if (!m_surec.waitForFinished(5000)) {
            m_surec.kill();
            m_surec.waitForFinished(5000);
        }
    }
}

QString WebSunucusu::program() {
    // SUITE_BIN_DIR, when set, names the binary folder; otherwise it is ../bin next to the test
    // executable.
    const QString dir = qEnvironmentVariable("SUITE_BIN_DIR");
    return (dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : dir) +
           QStringLiteral("/warden-web");
}

bool WebSunucusu::baslat(const QString& klasor, const QStringList& ekArgumanlar, QString* hata) {
    m_surec.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 lets the system pick a free port; the real one is read from the startup line.
    m_surec.start(program(), QStringList{QStringLiteral("--dir"), klasor, QStringLiteral("--port"), QStringLiteral("0")} +
                                 ekArgumanlar);
    const QRegularExpression satir(QStringLiteral("(https?)://([^ ]+):(\\d+)/ dinleniyor"));
    QDeadlineTimer son(60000);
    while (!son.hasExpired()) {
        // Gives up early once the process has ended and has no output left; otherwise it polls
        // every 200 ms until the 60-second deadline.
        if (m_surec.state() == QProcess::NotRunning && !m_surec.waitForReadyRead(0)) break;
        m_surec.waitForReadyRead(200);
        // Output is added up, so a startup line split across reads still matches.
        m_cikti += QString::fromUtf8(m_surec.readAllStandardOutput());
        const auto m = satir.match(m_cikti);
        if (m.hasMatch()) {
            m_port = m.captured(3).toInt();
            m_adres = QStringLiteral("%1://127.0.0.1:%2").arg(m.captured(1)).arg(m_port);
            return true;
        }
    }
    *hata = QStringLiteral("warden-web açılmadı: %1 %2").arg(m_cikti, QString::fromUtf8(m_surec.readAllStandardError()));
    return false;
}

// First header whose name matches without regard to case; empty when there is none.
QByteArray HttpCevap::baslik(const QByteArray& ad) const {
    const QList<QByteArray> l = hepsi(ad);
    return l.isEmpty() ? QByteArray() : l.first();
}

QList<QByteArray> HttpCevap::hepsi(const QByteArray& ad) const {
    QList<QByteArray> l;
    for (const auto& [b, d] : basliklar)
        if (b.compare(ad, Qt::CaseInsensitive) == 0) l << d;
    return l;
}

// The default answer, with durum 0, is returned when the connection fails or no head end is ever
// read.
HttpCevap gonder(int port, const QByteArray& istek) {
    HttpCevap c;
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!s.waitForConnected(5000)) return c;
    s.write(istek);
    s.waitForBytesWritten(5000);
    QByteArray b;
    QDeadlineTimer son(15000);
    qsizetype basSonu = -1;
    qint64 uzunluk = -1;
    while (!son.hasExpired()) {
        // Reading stops when a 200 ms wait brings nothing and the socket has closed (its last
        // bytes are still taken), when the body reaches Content-Length, or at 15 seconds.
        if (!s.waitForReadyRead(200) && s.state() != QAbstractSocket::ConnectedState) {
            b += s.readAll();
            break;
        }
        b += s.readAll();
        if (basSonu < 0 && (basSonu = b.indexOf("\r\n\r\n")) >= 0) {
            // With the head ending at byte 40 and "Content-Length: 12", reading is complete at 40
            // + 4 + 12 = 56 bytes.
            const QRegularExpression u(QStringLiteral("\r\ncontent-length: *(\\d+)"), QRegularExpression::CaseInsensitiveOption);
            const auto m = u.match(QString::fromLatin1(b.left(basSonu)));
            if (m.hasMatch()) uzunluk = m.captured(1).toLongLong();
        }
        if (basSonu >= 0 && uzunluk >= 0 && b.size() >= basSonu + 4 + uzunluk) break;
    }
    basSonu = b.indexOf("\r\n\r\n");
    if (basSonu < 0) return c;
    // Split on LF, and trimmed drops the CR; the status is the second space-separated field of the
    // status line. Lines with no colon after the first character are skipped.
    const QList<QByteArray> satirlar = b.left(basSonu).split('\n');
    c.durum = satirlar.first().split(' ').value(1).toInt();
    for (qsizetype i = 1; i < satirlar.size(); ++i) {
        const QByteArray s2 = satirlar[i].trimmed();
        const qsizetype k = s2.indexOf(':');
        if (k > 0) c.basliklar.append({s2.left(k), s2.mid(k + 1).trimmed()});
    }
    // The body is everything after the blank line, including any bytes beyond the declared length.
    c.govde = b.mid(basSonu + 4);
    return c;
}

HttpCevap getir(int port, const QByteArray& yol, const QByteArray& cerez) {
    // Connection: close makes the server close after answering, which ends gonder's read loop.
    QByteArray r = "GET " + yol + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!cerez.isEmpty()) r += "Cookie: " + cerez + "\r\n";
    return gonder(port, r + "\r\n");
}

HttpCevap girisYap(int port, const QString& kullanici, const QString& parola) {
    // Both fields are percent-encoded, and Content-Length is the size of the encoded body.
    const QByteArray govde = "kullanici=" + QUrl::toPercentEncoding(kullanici) + "&parola=" + QUrl::toPercentEncoding(parola);
    return gonder(port, "POST /giris HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                            QByteArray::number(govde.size()) + "\r\n\r\n" + govde);
}
