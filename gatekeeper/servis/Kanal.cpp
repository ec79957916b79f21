/*
 * Runs one terminal's connection on a thread of its own. kanalTanimi turns a terminal row into a
 * KanalTanimi. run() makes the terminal object on the channel thread, lends it to GeriBildirim,
 * and repeats tur() until a stop request or an interruption. Each round probes the line,
 * reconnects, reports a changed state and waits. A stop request (durdurmaIste) ends with the final
 * steps and a queued bitti callback; an interruption (sonlandir) only disconnects. State reports
 * run on the owner's thread while the channel thread blocks until they are done.
 */
#include "Kanal.h"

#include "TerminalFactory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>

KanalTanimi kanalTanimi(const QVariantList& s) {
    KanalTanimi t;
    t.cihazNo = s.value(0).toInt();
    // value(i) gives an invalid QVariant for a missing column, which reads as 0. A shorter row
    // therefore becomes protocol 0 with key 0.
    t.ag = s.value(1).toInt() == 1;
    t.ipPort = s.value(2).toInt();
    t.ipAdres = s.value(3).toString().trimmed();
    t.aktif = s.value(4).toInt() == 1;
    t.baudKodu = s.value(5).toInt();
    t.seriPortNo = s.value(6).toInt();
    t.makineNo = s.value(7).toInt();
    t.protokol = s.value(8).toInt();
    if (!terminalProtocolFromValue(t.protokol)) {
        // A value no protocol has: the channel stays "not connected" rather than guess a wire.
        qWarning("gatekeeper: terminal %d has an unknown protocol %d", t.cihazNo, t.protokol);
        t.aktif = false;
    }
    bool sayi = false;
    t.parola = s.value(9).toString().trimmed().toInt(&sayi);
    // For example, "abc" or an empty key reads as 0.
    if (!sayi) t.parola = 0;
    return t;
}

namespace {
constexpr int OlayMaskesi = 32767;
constexpr int AgDurumKodu = 13;
constexpr int SeriDurumKodu = 14;
// Slice length for the waits in bekle and for the polling in durumuBildir, so an interruption is
// noticed within about 50 ms.
constexpr int DilimMs = 50;
// Values passed to durumRaporu and kept in sonRapor; a sonRapor of 0 means nothing has been
// reported yet.
constexpr int DurumBagli = 1;
constexpr int DurumBagliDegil = 2;
} // namespace

int BaudHizi(int kod) {
    switch (kod) {
    case 1: return 9600;
    case 2: return 19200;
    case 3: return 38400;
    case 4: return 57600;
    case 5: return 115200;
    default: return 0;
    }
}

// The terminal as the decision's feedback sees it. The channel lends it its terminal object
// and takes it back before the object goes away; a call made after that fails harmlessly.
class TBaglantiKanal::GeriBildirim : public TerminalFeedback {
public:
    // The exclusive lock waits for feedback calls already running. Once bagla(nullptr) returns, no
    // call still uses the old terminal.
    void bagla(OnlineTerminal* t) {
        std::unique_lock lk(m_m);
        m_t = t;
    }
    bool unlock(int machine, int duration) override { return cagir(false, [&](OnlineTerminal& t) { return t.ACUnlock(machine, duration); }); }
    bool playVoice(int index) override { return cagir(false, [&](OnlineTerminal& t) { return t.PlayVoiceByIndex(index); }); }
    bool displayClear() override { return cagir(false, [&](OnlineTerminal& t) { return t.ClearDisplay(); }); }
    bool displayWrite(int row, int column, const QString& text) override {
        return cagir(false, [&](OnlineTerminal& t) { return t.WriteDisplay(row, column, text); });
    }
    int displayTest(int machine) override { return cagir(-1, [&](OnlineTerminal& t) { return t.TestDisplay(machine); }); }
    bool displayRestore(int machine) override {
        return cagir(false, [&](OnlineTerminal& t) { return t.RestoreDisplay(machine); });
    }

private:
    // Under the shared lock several feedback calls may run at once on their callers' threads. With
    // no terminal bound, the call returns `basarisiz`.
    template <typename R, typename F>
    R cagir(R basarisiz, F&& f) {
        std::shared_lock lk(m_m);
        return m_t ? f(*m_t) : basarisiz;
    }
    std::shared_mutex m_m;
    OnlineTerminal* m_t = nullptr;
};

TBaglantiKanal::TBaglantiKanal(KanalTanimi tanim, KanalSahibi sahibi, QObject* parent)
    : QThread(parent), m_tanim(std::move(tanim)), m_sahibi(std::move(sahibi)),
      m_geriBildirim(std::make_shared<GeriBildirim>()) {
    // The address keeps at most its first 20 characters.
    m_tanim.ipAdres = m_tanim.ipAdres.left(20);
    setObjectName(QStringLiteral("Kanal%1").arg(m_tanim.cihazNo));
}

// A channel still running is interrupted (no final steps) and joined before its members go away.
TBaglantiKanal::~TBaglantiKanal() {
    if (isRunning()) {
        sonlandir();
        wait();
    }
}

void TBaglantiKanal::durdurmaIste() { m_durdur.store(true); }

void TBaglantiKanal::sonlandir() { requestInterruption(); }

std::shared_ptr<TerminalFeedback> TBaglantiKanal::geriBildirim() const { return m_geriBildirim; }

void TBaglantiKanal::run() {
    // The terminal is made here, so it belongs to the channel thread and its events are delivered
    // by processEvents in bekle. An unknown protocol falls back to Own; such a channel is already
    // inactive through kanalTanimi.
    std::unique_ptr<OnlineTerminal> t =
        m_sahibi.terminalYap ? m_sahibi.terminalYap()
                             : makeOnlineTerminal(terminalProtocolFromValue(m_tanim.protokol).value_or(TerminalProtocol::Own),
                                                  m_tanim.parola);
    t->setObjectName(QStringLiteral("Cihaz%1").arg(m_tanim.cihazNo));
    if (m_sahibi.olayBagla) m_sahibi.olayBagla(t.get(), m_tanim.cihazNo);
    m_geriBildirim->bagla(t.get());
    // A dropped line is acted on at once, not at the next probe. A report that comes after a
    // reconnect already happened concerns the old line and is ignored.
    OnlineTerminal* tp = t.get();
    // The lambda runs in tp's context, which is the channel thread, so m_koptu is only touched
    // there. The isConnected check drops a late report about a line that was already replaced.
    QObject::connect(tp, &OnlineTerminal::connectionLost, tp, [this, tp] {
        if (!tp->isConnected()) m_koptu = true;
    });

    int sonRapor = 0; // nothing reported yet
    bool sonlandirildi = false;
    // A stop request ends the loop normally. An interruption, or a tur() that returns false,
    // counts as termination.
    while (!m_durdur.load()) {
        if (isInterruptionRequested() || !tur(*t, sonRapor)) {
            sonlandirildi = true;
            break;
        }
    }
    if (sonlandirildi) {
        // The connections are being re-made: free the terminal for the next channel.
        if (m_bagli.load()) t->Disconnect();
    } else {
        sonAdimlar(*t);
    }
    // The feedback is unbound before the terminal is destroyed, so no caller can reach a freed
    // object.
    m_geriBildirim->bagla(nullptr);
    t.reset();
    m_bagli.store(false);
    // bitti is set and reported only after a stop request, never after a termination.
    if (!sonlandirildi) {
        m_bitti.store(true);
        if (m_sahibi.sahip && m_sahibi.bitti)
            QMetaObject::invokeMethod(m_sahibi.sahip, [f = m_sahibi.bitti, no = m_tanim.cihazNo] { f(no); },
                                      Qt::QueuedConnection);
    }
}

bool TBaglantiKanal::tur(OnlineTerminal& t, int& sonRapor) {
    bool bagli = m_bagli.load();
    // For example, a poll count of 10 gives (200 − 1) × 50 = 9950 ms between rounds.
    const int turMs = (m_yoklamaSayisi * 20 - 1) * DilimMs;
    if (m_tanim.aktif) {
        if (bagli && m_koptu) bagli = false;
        if (bagli && !m_durdur.load()) {
            int deger = 0;
            // Status query for the connection type; a result of 0 is taken as a dropped line.
            t.GetDeviceStatus(1, m_tanim.ag ? AgDurumKodu : SeriDurumKodu, deger);
            if (deger == 0) bagli = false;
        }
        // A connection that was up and is lost is tried again within a second, then after 2, 4,
        // ... seconds up to the normal round.
        if (!bagli && m_bagli.load()) m_geriCekilmeMs = 1000;
        m_koptu = false;
        if (!bagli && !m_durdur.load()) {
            bagli = m_tanim.ag ? t.Connect_Net(m_tanim.ipAdres, m_tanim.ipPort)
                               : t.Connect_Com(m_tanim.seriPortNo, m_tanim.makineNo, BaudHizi(m_tanim.baudKodu));
            // A network terminal registers with machine 0, a serial one with its machine number.
            if (bagli) t.RegEvent(m_tanim.ag ? 0 : m_tanim.makineNo, OlayMaskesi);
        }
    } else {
        if (bagli) t.Disconnect();
        bagli = false;
    }
    m_bagli.store(bagli);
    if (isInterruptionRequested()) return false;

    // A report is sent on the first round and on each flip between connected and not connected.
    const bool degisti = sonRapor == 0 || (sonRapor == DurumBagliDegil && bagli) || (sonRapor == DurumBagli && !bagli);
    // During a stop no report is sent, but sonRapor still follows the state. A false return means
    // the channel was interrupted while it waited for the report to run.
    if (!m_durdur.load() && degisti && !durumuBildir(bagli ? DurumBagli : DurumBagliDegil)) return false;
    sonRapor = bagli ? DurumBagli : DurumBagliDegil;
    int bekleMs = turMs;
    // Backoff trace with turMs 9950: the waits are 1000, 2000, 4000 and 8000 ms, then 9950 ms from
    // then on. Being connected or inactive resets it to the normal round.
    if (bagli || !m_tanim.aktif) {
        m_geriCekilmeMs = 0;
    } else if (m_geriCekilmeMs > 0) {
        bekleMs = qMin(m_geriCekilmeMs, turMs);
        m_geriCekilmeMs = qMin(m_geriCekilmeMs * 2, turMs);
    }
    return bekle(bekleMs);
}

bool TBaglantiKanal::durumuBildir(int durum) {
    if (!m_sahibi.sahip || !m_sahibi.durumRaporu) return true;
    // Shared between this frame and the queued lambda, because an interrupted wait returns while
    // the lambda may still run later.
    struct Bekleme {
        std::mutex m;
        std::condition_variable cv;
        bool tamam = false;
        bool iptal = false;
    };
    auto b = std::make_shared<Bekleme>();
    QMetaObject::invokeMethod(
        m_sahibi.sahip,
        [b, rapor = m_sahibi.durumRaporu, no = m_tanim.cihazNo, durum] {
            {
                std::lock_guard lk(b->m);
                // The wait was abandoned, so the report is skipped rather than sent late.
                if (b->iptal) return;
            }
            rapor(no, durum);
            {
                std::lock_guard lk(b->m);
                b->tamam = true;
            }
            b->cv.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lk(b->m);
    while (!b->tamam) {
        // A channel being ended must not keep the main thread's wait for it from finishing.
        if (isInterruptionRequested()) {
            b->iptal = true;
            return false;
        }
        // The wait is cut into slices so that an interruption is seen even if the main thread
        // never runs the report.
        b->cv.wait_for(lk, std::chrono::milliseconds(DilimMs));
    }
    return true;
}

bool TBaglantiKanal::bekle(int ms) {
    // Slices of 50 ms; the terminal's events are delivered meanwhile (this thread owns it).
    QDeadlineTimer son(ms);
    // The timer wakes the blocking processEvents every slice so the loop conditions are checked
    // again.
    QTimer dilim;
    dilim.start(DilimMs);
    // The wait also ends early on a stop request, or when a drop is reported while the line counts
    // as connected.
    while (!m_durdur.load() && !son.hasExpired() && !(m_koptu && m_bagli.load())) {
        if (isInterruptionRequested()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The result is true when the wait ended by its deadline, a stop request or a dropped line.
    return !isInterruptionRequested();
}

void TBaglantiKanal::sonAdimlar(OnlineTerminal& t) {
    // Nothing is done when the line is down, so an unconnected terminal is not sent power-off or
    // disconnect.
    if (!m_bagli.load()) return;
    if (m_sahibi.cihazlariKapat)
        t.PowerOffDevice(1);
    else
        t.Disconnect();
}
