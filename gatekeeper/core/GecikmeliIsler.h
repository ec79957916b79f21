#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// Jobs that run once their delay is over, one after the other on a thread of their own. A
// terminal's display is restored a second after the result was shown: the wait is kept here
// instead of in a thread per decision, so a busy site does not hold hundreds of threads asleep.
// A job should be short (hand longer work to a pool).
class GecikmeliIsler {
public:
    GecikmeliIsler();
    // Runs the jobs still waiting when their time comes, then stops.
    ~GecikmeliIsler();
    GecikmeliIsler(const GecikmeliIsler&) = delete;
    GecikmeliIsler& operator=(const GecikmeliIsler&) = delete;

    void ekle(int ms, std::function<void()> is);
    // Waits until no job is waiting or running; false when `ms` (negative: no limit) ran out.
    bool bekle(int ms);

private:
    void dongu();

    using Saat = std::chrono::steady_clock;
    std::mutex m_kilit;
    std::condition_variable m_degisti;
    std::multimap<Saat::time_point, std::function<void()>> m_isler;
    int m_calisan = 0;
    bool m_dur = false;
    std::thread m_is;
};
