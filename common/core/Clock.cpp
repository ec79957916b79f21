/*
 * Chooses which Clock answers Clock::current: the installed one if any, otherwise a process-wide
 * SystemClock.
 */
#include "Clock.h"

#include <QElapsedTimer>
#include <atomic>

namespace {
const SystemClock systemClock;
// Atomic so that tests can install or clear a clock while other threads read it; the caller keeps
// the installed clock alive.
std::atomic<const Clock*> installed{nullptr};
} // namespace

const Clock& Clock::current() {
    const Clock* c = installed.load();
    return c ? *c : systemClock;
}

void Clock::install(const Clock* clock) { installed.store(clock); }

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::monotonicMs() const {
    // Started on the first call; later calls measure from that moment.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // The 1,000,000 offset gives the same starting value as FixedClock, so intervals never begin
    // at zero.
    return timer.elapsed() + 1'000'000;
}
