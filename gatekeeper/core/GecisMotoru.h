#pragma once
#include "GecisAyarlari.h"
#include "GecisKarari.h"
#include "TerminalFeedback.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class Db;
class GecisKaynagi;

// The access decision of Gatekeeper. Decides each identification event against the database,
// writes the pass and the log line (one transaction on InnoDB, every row under the decision's
// key) and starts the terminal feedback on a short-lived task.
// All calls except waitForFeedback belong to the thread that owns the database connection
// (the main thread); decisions run one at a time in the order the events arrive.
class GecisMotoru {
public:
    GecisMotoru(Db& db, GecisAyarlari ayarlar = {});
    ~GecisMotoru();                 // waits for running feedback tasks
    GecisMotoru(const GecisMotoru&) = delete;
    GecisMotoru& operator=(const GecisMotoru&) = delete;

    const GecisAyarlari& ayarlar() const { return m_ayarlar; }
    void setAyarlar(const GecisAyarlari& ayarlar);

    // Decides one event. A repeat within pespesegecisaraligi returns karar == false.
    GecisSonucu GecisKontrolEt(const GecisIstegi& istek);
    // The same with the arguments of the event handler.
    GecisSonucu GecisKontrolEt(const QString& kartMetni, int cihazNo, int dogrulamaYontemi,
                               const QDateTime& gecisZamani, int girisDurumu);

    // Feedback targets by terminal number. Without one a decision is still made and written,
    // only nothing is sent to a terminal.
    void setFeedback(int cihazNo, std::shared_ptr<TerminalFeedback> hedef);
    void removeFeedback(int cihazNo);
    std::shared_ptr<TerminalFeedback> feedback(int cihazNo) const;

    // Waits until every feedback task has finished; false on timeout (msecs < 0: no limit).
    bool waitForFeedback(int msecs = -1);

    // While the connection is known to be lost no statement is sent: each one is treated as
    // failed at once (a select as no row, a write as not done) and nothing is logged per
    // statement. A statement that fails because the server is gone sets this and calls the
    // handler once; whoever reconnects clears it.
    bool baglantiKopuk() const;
    void setBaglantiKopuk(bool kopuk);
    void setBaglantiKoptu(std::function<void()> bildir);

    // The offline source: while the connection is known lost, and `hazir` says yes, decisions
    // are answered by it instead of failing (and a decision whose statements found the server
    // gone before anything was written is decided again by it). nullptr: no offline decisions.
    void setCevrimdisiKaynak(GecisKaynagi* kaynak, std::function<bool()> hazir = {});

    // Statements issued since the engine was made (for the benchmark's figure).
    qint64 sqlSayaci() const;
    // Forgets the prepared statements; call after the connection was closed and opened again.
    void resetStatements();

    // Decisions made on the database whose writes were cut off by a lost server (their doors
    // opened as decided) and that are not in the offline journal: written, each once under its
    // decision key, before the next decision or by bekleyenleriYaz once the connection is back.
    int bekleyenYaziSayisi() const;
    void bekleyenleriYaz();

    // With KapiOnceAcilir on InnoDB: decisions whose doors opened and whose rows wait to go in
    // together with those decided next (before any later decision reads what they change). The
    // owner sends them when no event is waiting, and before it closes.
    int ertelenenSayisi() const;
    void ertelenenleriYaz();

    // The pure parts of a decision, public for the panel and for tests.
    int tanimaIndeksi(int dogrulamaYontemi) const;     // identification index 0..3
    int tusYonu(int girisDurumu) const;                 // direction of a "by key" terminal (1 or 2)
    static QStringList ekranSatirlari(bool izinli, const QString& kartNo, const QString& isim);

private:
    class Ic;
    std::unique_ptr<Ic> m_ic;
    GecisAyarlari m_ayarlar;
};
