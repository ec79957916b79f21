#pragma once
// The one place that picks the terminal implementation for a terminal's protocol setting.
#include "CardTerminal.h"
#include "OnlineTerminal.h"

#include <memory>
#include <optional>

// Values as stored per terminal (Access_Cihazlar.Protokol).
enum class TerminalProtocol {
    Own = 0,   // our own protocol (terminals/PROTOCOL.md), TCP or serial
    ZkTcp = 1, // the terminals' own protocol over TCP (terminals/ZK.md)
    ZkUdp = 2, // the same over UDP
};

// nullopt for a value that names no protocol.
std::optional<TerminalProtocol> terminalProtocolFromValue(int value);

// commKey: the terminal's communication key (0 = none); our own protocol has none.
std::unique_ptr<OnlineTerminal> makeOnlineTerminal(TerminalProtocol protocol, int commKey = 0);
// The comm key of a card terminal is OpenTcp's password argument.
std::unique_ptr<CardTerminal> makeCardTerminal(TerminalProtocol protocol);
