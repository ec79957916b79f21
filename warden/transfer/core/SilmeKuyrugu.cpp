/*
 * Applies each handed-over batch's access_transfer updates and deletes on a worker thread with its
 * own connection to the run's node, in the order handed over. The constructor blocks until the
 * worker knows whether that connection opened. If it did not, ekle applies each batch itself on
 * the caller's connection. ekle counts batches given, and bitir waits until the done count matches
 * or a failure is recorded.
 */
#include "SilmeKuyrugu.h"

#include "BulkStatement.h"
#include "Db.h"

#include <QElapsedTimer>
#include <chrono>

SilmeKuyrugu::SilmeKuyrugu(const Db& db) : m_db(db) {
    const DbParams dugum = db.nodeParams();   // the node the run is on, not another of the list
    m_is = std::thread([this, dugum] {
        Db ikinci;
        const bool acik = ikinci.open(dugum);
        {
            std::lock_guard l(m_kilit);
            m_baglandi = acik;
            m_hazir = true;
        }
        m_degisti.notify_all();
        if (!acik) return;
        for (;;) {
            SilinecekParti parti;
            {
                std::unique_lock l(m_kilit);
                // Wakes for a new batch or for shutdown. With m_son set, batches still queued are
                // done before the thread returns, so the destructor's join waits for them.
                m_degisti.wait(l, [this] { return !m_kuyruk.empty() || m_son; });
                if (m_kuyruk.empty() || m_hataVar) return;
                parti = std::move(m_kuyruk.front());
                m_kuyruk.pop_front();
            }
            QString e;
            QElapsedTimer t;
            t.start();
            const bool ok = uygula(ikinci, parti, &e);
            {
                std::lock_guard l(m_kilit);
                m_sureMs += double(t.nsecsElapsed()) / 1e6;
                if (ok) {
                    ++m_biten;
                } else {
                    m_hataVar = true;
                    m_hata = e;
                    // The later batches are dropped, so none is applied after a failed one, and
                    // ekle refuses any new one with this error.
                    m_kuyruk.clear();
                }
            }
            m_degisti.notify_all();
        }
    });
    // Waits so that m_baglandi is settled before ekle reads it.
    std::unique_lock l(m_kilit);
    m_degisti.wait(l, [this] { return m_hazir; });
}

SilmeKuyrugu::~SilmeKuyrugu() {
    {
        std::lock_guard l(m_kilit);
        m_son = true;
    }
    m_degisti.notify_all();
    m_is.join();
}

namespace {
// One statement for the ids (a batch holds a few thousand).
bool idlerle(const Db& db, const QString& bas, const QVector<qlonglong>& idler, QString* hata) {
    if (idler.isEmpty()) return true;
    BulkStatement b(db, bas, QStringLiteral("?"), 1, int(idler.size()), QStringLiteral(")"));
    for (qlonglong id : idler) {
        b << id;
        if (!b.rowDone(hata)) return false;
    }
    return b.finish(hata);
}
} // namespace

bool SilmeKuyrugu::uygula(const Db& db, const SilinecekParti& parti, QString* hata) {
    // HataNo 1 to 5 each get their own update (isaretli[0] is never read), all before the deletes.
    for (int kod = 1; kod <= 5; ++kod)
        if (!idlerle(db, QStringLiteral("update access_transfer set HataNo=%1 where id in (").arg(kod),
                     parti.isaretli[kod], hata))
            return false;
    return idlerle(db, QStringLiteral("delete from access_transfer where id in ("), parti.silinecek, hata);
}

bool SilmeKuyrugu::ekle(SilinecekParti parti, QString* hata) {
    std::unique_lock l(m_kilit);
    if (m_hataVar) {
        if (hata) *hata = m_hata;
        return false;
    }
    // Counted on both paths, so bitir's m_biten < m_verilen test also covers batches applied here.
    ++m_verilen;
    if (!m_baglandi) {
        // The lock is released while the statements run, so biten and sureMs callers are not
        // blocked.
        l.unlock();
        QElapsedTimer t;
        t.start();
        const bool ok = uygula(m_db, parti, hata);
        l.lock();
        m_sureMs += double(t.nsecsElapsed()) / 1e6;
        if (!ok) {
            m_hataVar = true;
            m_hata = hata ? *hata : QString();
            return false;
        }
        ++m_biten;
        return true;
    }
    m_kuyruk.push_back(std::move(parti));
    l.unlock();
    m_degisti.notify_all();
    return true;
}

bool SilmeKuyrugu::bitir(const std::function<void()>& bekle, QString* hata) {
    std::unique_lock l(m_kilit);
    while (m_biten < m_verilen && !m_hataVar) {
        // Times out every 20 ms, so bekle runs even when no batch finishes. The lock is dropped
        // around bekle so the worker can record progress.
        m_degisti.wait_for(l, std::chrono::milliseconds(20));
        if (bekle) {
            l.unlock();
            bekle();
            l.lock();
        }
    }
    if (m_hataVar && hata) *hata = m_hata;
    return !m_hataVar;
}

double SilmeKuyrugu::sureMs() const {
    std::lock_guard l(m_kilit);
    return m_sureMs;
}

int SilmeKuyrugu::biten() const {
    std::lock_guard l(m_kilit);
    return m_biten;
}
