#pragma once
#include <QString>
#include <QtGlobal>

#include <atomic>

// What the decision needs from one online terminal to show its result: the door relay, the
// voice and the four-line display. The panel adapts each terminal's connection to it and
// registers it with the engine (GecisMotoru::setFeedback). The calls come from a short-lived
// feedback task, concurrently with the terminal's own channel thread, so an implementation
// must be safe to call from any thread.
class TerminalFeedback {
public:
    virtual ~TerminalFeedback() = default;

    virtual bool unlock(int machine, int duration) = 0;           // opens the door relay
    virtual bool playVoice(int index) = 0;
    virtual bool displayClear() = 0;
    virtual bool displayWrite(int row, int column, const QString& text) = 0;
    // 0: the terminal shows text lines written by displayWrite; anything else: it does not.
    virtual int displayTest(int machine) = 0;
    virtual bool displayRestore(int machine) = 0;                  // back to the terminal's own screen

    // SonGecisZamani: when the last granted pass of this terminal was signalled, in milliseconds
    // since the epoch (0: none yet). Written by the feedback task, read by the event handler
    // for the terminal pause (PespeseGecisCihaz); always read and written as one 64-bit unit.
    std::atomic<qint64> SonGecisZamani{0};
};
