/*
 * Turns a stored protocol value into TerminalProtocol and builds the matching online or card
 * terminal for it.
 */
#include "TerminalFactory.h"

#include "TcpCardTerminal.h"
#include "TcpOnlineTerminal.h"
#include "ZkCardTerminal.h"
#include "ZkOnlineTerminal.h"

std::optional<TerminalProtocol> terminalProtocolFromValue(int value) {
    switch (value) {
    case 0: return TerminalProtocol::Own;
    case 1: return TerminalProtocol::ZkTcp;
    case 2: return TerminalProtocol::ZkUdp;
    // Any other stored value, e.g. 3 or -1, is rejected rather than mapped to a default protocol.
    default: return std::nullopt;
    }
}

std::unique_ptr<OnlineTerminal> makeOnlineTerminal(TerminalProtocol protocol, int commKey) {
    switch (protocol) {
    case TerminalProtocol::ZkTcp: return std::make_unique<ZkOnlineTerminal>(ZkTransport::Tcp, commKey);
    case TerminalProtocol::ZkUdp: return std::make_unique<ZkOnlineTerminal>(ZkTransport::Udp, commKey);
    case TerminalProtocol::Own: break;
    }
    // Own, and any value outside the enum, ends up here after the switch; commKey is not used for
    // it.
    return std::make_unique<TcpOnlineTerminal>();
}

std::unique_ptr<CardTerminal> makeCardTerminal(TerminalProtocol protocol) {
    switch (protocol) {
    case TerminalProtocol::ZkTcp: return std::make_unique<ZkCardTerminal>(ZkTransport::Tcp);
    case TerminalProtocol::ZkUdp: return std::make_unique<ZkCardTerminal>(ZkTransport::Udp);
    case TerminalProtocol::Own: break;
    }
    return std::make_unique<TcpCardTerminal>();
}
