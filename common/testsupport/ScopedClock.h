#pragma once
#include "core/Clock.h"

// A settable clock installed for one scope; whatever clock was in force before comes back when
// the scope ends, also when a failed assertion leaves the test early, so no test is left with a
// destroyed clock installed.
//
//   ScopedClock clock(QDateTime(QDate(2026, 5, 19), QTime(14, 30)));
//   clock.advanceMs(1500);          // the logic under test sees 14:30:01.500
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& start) : m_clock(start), m_previous(&Clock::current()) {
        Clock::install(&m_clock);
    }
    ~ScopedClock() { Clock::install(dynamic_cast<const SystemClock*>(m_previous) ? nullptr : m_previous); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    QDateTime now() const { return m_clock.now(); }
    void set(const QDateTime& t) { m_clock.set(t); }
    void advanceMs(qint64 ms) { m_clock.advanceMs(ms); }
    FixedClock& clock() { return m_clock; }

private:
    FixedClock m_clock;
    const Clock* m_previous;
};
