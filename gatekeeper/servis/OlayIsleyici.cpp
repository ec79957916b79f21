/*
 * Turns each identification event from a terminal into a GecisIstegi and hands it to GecisMotoru
 * on the main thread. The pass time comes from GecisZamaniSec. It starts from the arrival moment,
 * moved back by the time the event waited in the queue. Events that fall within the terminal pause
 * after the last granted pass are dropped with olayAtlandi. After each decision, rows that the
 * engine deferred are written by one queued call that runs after the events already waiting, and
 * kararVerildi carries the result.
 */
#include "OlayIsleyici.h"

#include "GecisMotoru.h"
#include "core/Clock.h"

#include <QTimeZone>

#include <chrono>

namespace {
const QString KartsizMetin = QStringLiteral("?????");
}

QString SayiMetni(qint64 sayi, int uzunluk) {
    QString t = QString::number(sayi);
    if (uzunluk <= 0) return t;
    // For example, 42 at width 6 gives "000042", and 12345678 at width 6 gives "345678".
    if (t.size() < uzunluk) return t.rightJustified(uzunluk, QLatin1Char('0'));
    return t.right(uzunluk);
}

QString KartMetni(const QString& enrollNumber, int uzunluk) {
    bool ok = false;
    const qint64 n = enrollNumber.toLongLong(&ok, 10);
    if (!ok || n < 0) return KartsizMetin;
    return SayiMetni(n, uzunluk);
}

QDateTime GecisZamaniSec(int zamanKaynak, int zamanSaniye, const QDateTime& simdi, int yil, int ay, int gun,
                         int saat, int dakika, int saniye) {
    QDateTime t = simdi;
    if (zamanKaynak != 0) {
        const QDate d(yil, ay, gun);
        const QTime s(saat, dakika, saniye);
        // An invalid date or time keeps `simdi`. A valid one is read in `simdi`'s time zone.
        if (d.isValid() && s.isValid()) t = QDateTime(d, s, simdi.timeZone());
    }
    const QTime s = t.time();
    // Building a new QTime drops the milliseconds. For example, 12:30:45.678 with zamanSaniye 0
    // becomes 12:30:00.000.
    t.setTime(QTime(s.hour(), s.minute(), zamanSaniye == 0 ? 0 : s.second()));
    return t;
}

OlayIsleyici::OlayIsleyici(GecisMotoru& motor, OlayAyarlari ayarlar, QObject* parent)
    : QObject(parent), m_motor(motor), m_ayarlar(ayarlar) {}

bool OlayIsleyici::duraklamada(int cihazNo, const QDateTime& zaman) const {
    if (m_ayarlar.pespeseGecisCihaz <= 0) return false;
    const auto hedef = m_motor.feedback(cihazNo);
    if (!hedef) return false;
    const qint64 son = hedef->SonGecisZamani.load();
    // A stored 0 means no granted pass yet, so nothing is paused.
    if (son == 0) return false;
    // For example, with a 5 s pause and the last pass at T, events up to and including T + 5000 ms
    // are dropped.
    return zaman.toMSecsSinceEpoch() <= son + qint64(m_ayarlar.pespeseGecisCihaz) * 1000;
}

void OlayIsleyici::AttTransactionEx(int cihazNo, const QString& EnrollNumber, int /*IsInValid*/, int AttState,
                                    int VerifyMethod, int Year, int Month, int Day, int Hour, int Minute,
                                    int Second, int /*WorkCode*/, qint64 gelisMs, qint64 gelisNs) {
    const qint64 basla = steadyNs();
    const Clock& saat = Clock::current();
    QDateTime gelis = saat.now();
    // For example, monotonicMs 10500 and gelisMs 10200 move the arrival time back by 300 ms. qMax
    // keeps it from ever moving forward.
    if (gelisMs >= 0) gelis = gelis.addMSecs(-qMax<qint64>(0, saat.monotonicMs() - gelisMs));
    GecisIstegi istek;
    istek.cihazNo = cihazNo;
    istek.gecisZamani = GecisZamaniSec(m_ayarlar.zamanKaynak, m_ayarlar.zamanSaniye, gelis, Year, Month, Day, Hour,
                                       Minute, Second);
    // The pause is checked against the arrival time, not against the terminal's own clock.
    if (duraklamada(cihazNo, gelis)) {
        emit olayAtlandi(cihazNo);
        return;
    }
    istek.kartMetni = KartMetni(EnrollNumber, m_ayarlar.kartNoUzunluk);
    // Only the low byte of the verify method is kept.
    istek.dogrulamaYontemi = VerifyMethod & 0xFF;
    istek.girisDurumu = AttState;
    istek.kayitNumarasi = EnrollNumber;
    GecisSonucu sonuc = m_motor.GecisKontrolEt(istek);
    // Time from the event's arrival until this handler started.
    if (gelisNs >= 0) sonuc.kuyrukNs = basla - gelisNs;
    yazimiIste();
    emit kararVerildi(sonuc);
}

void OlayIsleyici::yazimiIste() {
    // Skipped when a write is already scheduled or nothing is deferred.
    if (m_yazimIstendi || m_motor.ertelenenSayisi() == 0) return;
    // Queued behind the events already waiting: they are decided first and their rows go in with
    // these, in one transaction.
    m_yazimIstendi = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before writing, so events decided after this point can schedule
            // the next write.
            m_yazimIstendi = false;
            m_motor.ertelenenleriYaz();
        },
        Qt::QueuedConnection);
}

qint64 OlayIsleyici::steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
