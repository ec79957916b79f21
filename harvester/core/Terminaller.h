#pragma once
#include <map>
#include <memory>

class CardTerminal;
struct Cihaz;

// The terminal objects Harvester talks through: one per protocol, made by the terminals' factory
// when a row of that protocol is first used and kept for the program's life. One row is worked
// on at a time (the window's thread, or a batch command).
class Terminaller {
public:
    Terminaller();
    ~Terminaller();
    Terminaller(const Terminaller&) = delete;
    Terminaller& operator=(const Terminaller&) = delete;

    // The object for the row's protocol; nullptr for a value that names no protocol.
    CardTerminal* icin(const Cihaz& c);
    // Closes every open link.
    void kapat();
    // Call timeout of every object, made or to be made (0: the objects' own default).
    void setTimeoutMs(int ms);

private:
    std::map<int, std::unique_ptr<CardTerminal>> m_nesneler;
    int m_timeoutMs = 0;
};
