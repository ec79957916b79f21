#pragma once
#include <QString>
#include <QVector>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class Db;

// What the processing run changes in access_transfer for one batch: the staged rows done (their
// passes written or confirmed) are deleted, the failed ones get their HataNo.
struct SilinecekParti {
    QVector<qlonglong> silinecek;
    QVector<qlonglong> isaretli[6];   // ids by HataNo (1..5)
};

// Applies the batches' changes to access_transfer on a second connection (to the same server)
// and thread of its own while the run writes the next passes: on MyISAM a staged row costs the
// server about as much to delete as its pass costs to write, and the run's own connection then
// never waits for the staging table's lock. The caller hands a batch over only after its passes
// are written, and batches are done in that order, so a run killed or failing anywhere leaves
// written passes whose staged rows the next run finds as duplicates, never a staged row deleted
// without its pass. When the second connection cannot be opened, each batch is done on the
// caller's connection as it is handed over.
class SilmeKuyrugu {
public:
    explicit SilmeKuyrugu(const Db& db);
    ~SilmeKuyrugu();   // waits for the batches handed over
    SilmeKuyrugu(const SilmeKuyrugu&) = delete;
    SilmeKuyrugu& operator=(const SilmeKuyrugu&) = delete;

    // Hands over one batch. False with *hata once a batch has failed; the batches after it are
    // left alone.
    bool ekle(SilinecekParti parti, QString* hata);
    // Waits for every batch handed over, calling bekle every few milliseconds meanwhile. False
    // with *hata when a batch failed.
    bool bitir(const std::function<void()>& bekle, QString* hata);
    // Batches done (in the order handed over).
    int biten() const;
    // Time the batches took on their connection (milliseconds), for the benchmarks.
    double sureMs() const;

private:
    static bool uygula(const Db& db, const SilinecekParti& parti, QString* hata);

    const Db& m_db;
    mutable std::mutex m_kilit;
    std::condition_variable m_degisti;
    std::deque<SilinecekParti> m_kuyruk;
    int m_verilen = 0, m_biten = 0;
    bool m_son = false, m_hataVar = false, m_baglandi = false, m_hazir = false;
    QString m_hata;
    double m_sureMs = 0;
    std::thread m_is;
};
