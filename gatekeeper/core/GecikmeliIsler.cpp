/*
 * Runs delayed jobs on one worker thread: ekle files each job in a multimap keyed by its due time,
 * and dongu sleeps until the earliest is due, runs it with the lock released, then wakes waiters.
 */
#include "GecikmeliIsler.h"

GecikmeliIsler::GecikmeliIsler() : m_is([this] { dongu(); }) {}

GecikmeliIsler::~GecikmeliIsler() {
    // Every queued job, even one not yet due, runs before the thread is stopped.
    bekle(-1);
    {
        std::lock_guard<std::mutex> k(m_kilit);
        m_dur = true;
    }
    m_degisti.notify_all();
    m_is.join();
}

void GecikmeliIsler::ekle(int ms, std::function<void()> is) {
    {
        std::lock_guard<std::mutex> k(m_kilit);
        m_isler.emplace(Saat::now() + std::chrono::milliseconds(ms), std::move(is));
    }
    m_degisti.notify_all();
}

bool GecikmeliIsler::bekle(int ms) {
    std::unique_lock<std::mutex> k(m_kilit);
    const auto bos = [this] { return m_isler.empty() && m_calisan == 0; };
    if (ms < 0) {
        m_degisti.wait(k, bos);
        return true;
    }
    return m_degisti.wait_for(k, std::chrono::milliseconds(ms), bos);
}

void GecikmeliIsler::dongu() {
    std::unique_lock<std::mutex> k(m_kilit);
    while (!m_dur) {
        if (m_isler.empty()) {
            m_degisti.wait(k);
            continue;
        }
        const auto ilk = m_isler.begin();
        if (Saat::now() < ilk->first) {
            // Loops back after waking because ekle may have added an earlier job meanwhile.
            m_degisti.wait_until(k, ilk->first);
            continue;
        }
        std::function<void()> is = std::move(ilk->second);
        m_isler.erase(ilk);
        // Counted so that bekle does not report empty while a job runs outside the lock.
        ++m_calisan;
        k.unlock();
        is();
        k.lock();
        --m_calisan;
        m_degisti.notify_all();
    }
}
