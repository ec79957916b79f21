/*
 * Maps the stored protocol numbers to the texts the terminal screens offer and to the command-line
 * words, in both directions.
 */
#include "CihazProtokolu.h"

namespace CihazProtokolu {

QList<QPair<int, QString>> secenekler() {
    return {{Kendi, QStringLiteral("Sistem protokolü")},
            {Tcp, QStringLiteral("Cihaz protokolü (TCP)")},
            {Udp, QStringLiteral("Cihaz protokolü (UDP)")}};
}

// Exact, case-sensitive match, so "TCP" or " tcp" gives nullopt; for the three words this is the
// inverse of kelime.
std::optional<int> kelimeden(const QString& k) {
    if (k == QLatin1String("own")) return Kendi;
    if (k == QLatin1String("tcp")) return Tcp;
    if (k == QLatin1String("udp")) return Udp;
    return std::nullopt;
}

QString kelime(int protokol) {
    switch (protokol) {
    case Kendi: return QStringLiteral("own");
    case Tcp: return QStringLiteral("tcp");
    case Udp: return QStringLiteral("udp");
    default: return QStringLiteral("?");
    }
}

} // namespace CihazProtokolu
