#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The protocol a card or online terminal speaks, as stored per terminal (access_cihazlar.Protokol,
// Harvester's Cihazlar.Dat): the choices the terminal screens offer and the command-line words.
namespace CihazProtokolu {

inline constexpr int Kendi = 0;   // our own protocol (terminal-sim, our bridges)
inline constexpr int Tcp = 1;     // the terminals' own protocol over TCP, port 4370
inline constexpr int Udp = 2;     // the same over UDP
inline constexpr int VarsayilanPort = 4370;   // what a new terminal of the terminals' protocol listens on

QList<QPair<int, QString>> secenekler();   // 0, 1, 2 with their screen texts
// "own", "tcp", "udp" (command lines); nullopt for another word.
std::optional<int> kelimeden(const QString& kelime);
QString kelime(int protokol);   // the command-line word; "?" for a value no protocol has

} // namespace CihazProtokolu
