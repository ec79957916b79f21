#pragma once
// A free port on 127.0.0.1 for a server a test starts by itself (and may stop and start again on
// the same port). Picked below the kernel's ephemeral range: a port inside it can be taken by the
// local end of any outgoing connection between the pick and the server's start, or while the
// server is stopped. The same rule as scripts/lib/ports.sh.
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

inline int bosPort() {
    int alt = 32768;
    QFile f(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (f.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int ilk = QString::fromLatin1(f.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt(&ok);
        if (ok) alt = ilk;
    }
    const int ust = alt > 20100 ? alt : 40000;   // a low ephemeral range leaves nothing to keep clear of
    for (int i = 0; i < 200; ++i) {
        const int port = QRandomGenerator::global()->bounded(20000, ust);
        QTcpServer s;
        if (s.listen(QHostAddress::LocalHost, quint16(port))) return port;
    }
    QTcpServer s;   // every pick taken: any free port
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
