#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

#include <functional>

class Db;

// The append-only journal of the decisions made offline: one record per decision with the write
// statements it would have sent (kind and bound values). A record is on the disk (fsync) before
// ekle returns, so the door opens only for a pass that survives a crash. A record cut short by a
// crash while it was written is never acknowledged and is ignored when read.
//
// Each statement carries a key "JOURNAL-RECORD-STATEMENT-AGE" (AGE: the snapshot's age in minutes
// at the decision) that goes with its row into the column CevrimdisiNo; the replay skips a statement whose key is already written, so it can be
// interrupted (killed, server gone) and run again without doubling a row.
class CevrimdisiGunluk {
public:
    using Kayit = QList<QPair<int, QVariantList>>;   // (GecisSorgulari::Tur, binds)
    // An entry of a record that is no statement: the snapshot's age in seconds at the decision.
    static constexpr int GoruntuYasi = -1;

    explicit CevrimdisiGunluk(QString dosya) : m_dosya(std::move(dosya)) {}
    ~CevrimdisiGunluk();
    CevrimdisiGunluk(const CevrimdisiGunluk&) = delete;
    CevrimdisiGunluk& operator=(const CevrimdisiGunluk&) = delete;

    const QString& dosya() const { return m_dosya; }
    bool ekle(const Kayit& kayit);
    const QString& sonHata() const { return m_hata; }
    // Told once when a record cannot be written after one could (or at the first record), and
    // once when one can be written again: yazilabiliyor, and the reason naming the file.
    void setDurumBildir(std::function<void(bool yazilabiliyor, const QString& neden)> f) { m_bildir = std::move(f); }
    // Told when a journal is found damaged (opened to append to it) and kept beside it.
    void setUyar(std::function<void(const QString&)> f) { m_uyar = std::move(f); }

    // The complete records on disk, in order; with the journal's id.
    QList<Kayit> kayitlar(QString* gunlukId = nullptr);
    bool bos();
    // Records waiting to be written (without reading the file again while it is open).
    int sayi();

    struct Aktarim {
        bool ok = false;
        int kayit = 0;       // records in the journal
        int yazilan = 0;     // rows written now
        int atlanan = 0;     // rows found already written (an earlier, interrupted replay)
        QString hata;
        QString uyari;       // the journal was damaged: what was kept of it
    };
    // Writes every record to the database once, then empties the journal. On a failure the
    // journal stays as it is for the next attempt.
    Aktarim aktar(const Db& db);

private:
    bool ac();
    bool yaz(const Kayit& kayit);
    void kapat();

    QString m_dosya;
    int m_fd = -1;
    QString m_id;        // journal id (from its header)
    qint64 m_sira = 0;   // records in the file
    QString m_hata;
    bool m_yazilabiliyor = true;
    std::function<void(bool, const QString&)> m_bildir;
    std::function<void(const QString&)> m_uyar;
};
