#pragma once
#include <QDateTime>

// The one source of "now" for logic that depends on the time of day or on elapsed time.
// Production code uses the system clock; tests install a FixedClock and move it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Monotonic milliseconds for intervals (repeat filter, pauses, watchdog).
    virtual qint64 monotonicMs() const = 0;

    static const Clock& current();
    // Installs a clock for the whole process (tests); nullptr restores the system clock.
    static void install(const Clock* clock);
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime start) : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_mono; }
    void set(const QDateTime& t) {
        m_mono += m_now.msecsTo(t);
        m_now = t;
    }
    void advanceMs(qint64 ms) {
        m_now = m_now.addMSecs(ms);
        m_mono += ms;
    }

private:
    QDateTime m_now;
    qint64 m_mono = 1'000'000;
};
