/*
 * Keeps one CardTerminal per protocol, made on first use and keyed by the protocol's value. The
 * stored timeout reaches each object when it is made, and every made one when it changes.
 */
#include "Terminaller.h"

#include "CardTerminal.h"
#include "CihazTablosu.h"
#include "TerminalFactory.h"

Terminaller::Terminaller() = default;
Terminaller::~Terminaller() = default;

CardTerminal* Terminaller::icin(const Cihaz& c) {
    const std::optional<TerminalProtocol> p = terminalProtocolFromValue(c.protokol);
    if (!p) return nullptr;
    // Entries are never removed, so returned pointers live as long as this object.
    std::unique_ptr<CardTerminal>& t = m_nesneler[int(*p)];
    if (!t) {
        t = makeCardTerminal(*p);
        if (m_timeoutMs > 0) t->setTimeoutMs(m_timeoutMs);
    }
    return t.get();
}

void Terminaller::kapat() {
    for (auto& [p, t] : m_nesneler) t->CloseLink();
}

void Terminaller::setTimeoutMs(int ms) {
    m_timeoutMs = ms;
    for (auto& [p, t] : m_nesneler) t->setTimeoutMs(ms);
}
