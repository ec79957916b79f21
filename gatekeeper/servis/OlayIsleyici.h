#pragma once
#include "GecisKarari.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class GecisMotoru;

// The card text of an event: "?????" when the enrolment text is not an integer or is negative;
// otherwise its decimal text fitted to `uzunluk` characters (SayiMetni).
QString KartMetni(const QString& enrollNumber, int uzunluk);
// Shorter texts get leading zeros, longer ones keep only their last `uzunluk` characters.
// A width of 0 or less leaves the number as it is.
QString SayiMetni(qint64 sayi, int uzunluk);
// The pass time: with zamanKaynak 0 `simdi`, otherwise the terminal's date and time (the
// computer's clock when the terminal sent no valid date). Milliseconds are always 0; with
// zamanSaniye 0 the seconds are 0 too.
QDateTime GecisZamaniSec(int zamanKaynak, int zamanSaniye, const QDateTime& simdi, int yil, int ay, int gun,
                         int saat, int dakika, int saniye);

// The event handler's own settings (section RovereZavidad).
struct OlayAyarlari {
    int zamanKaynak = 0;
    int zamanSaniye = 0;
    int pespeseGecisCihaz = 0;   // seconds after a granted pass during which the terminal is ignored
    int kartNoUzunluk = 6;
};

// Receives the identification events of every terminal on the main thread, in arrival order,
// forms the card text and the pass time, applies the terminal pause and calls the decision.
class OlayIsleyici : public QObject {
    Q_OBJECT
public:
    OlayIsleyici(GecisMotoru& motor, OlayAyarlari ayarlar, QObject* parent = nullptr);

    const OlayAyarlari& ayarlar() const { return m_ayarlar; }
    void setAyarlar(const OlayAyarlari& a) { m_ayarlar = a; }

    // One OnAttTransactionEx of terminal `cihazNo`. gelisMs: when the event came off the line
    // (Clock::monotonicMs); the computer's time of the event is "now" moved back by the time it
    // waited since. -1: it arrives now. gelisNs: the same moment on the steady clock, for the
    // decision's time breakdown.
    void AttTransactionEx(int cihazNo, const QString& EnrollNumber, int IsInValid, int AttState, int VerifyMethod,
                          int Year, int Month, int Day, int Hour, int Minute, int Second, int WorkCode,
                          qint64 gelisMs = -1, qint64 gelisNs = -1);

    static qint64 steadyNs();

signals:
    // A decision was made (filtered repeats included, with karar == false).
    void kararVerildi(const GecisSonucu& sonuc);
    // The event fell into the terminal pause and was dropped.
    void olayAtlandi(int cihazNo);

private:
    bool duraklamada(int cihazNo, const QDateTime& zaman) const;
    // Rows of opened doors that wait (KapiOnceAcilir): sent once the events waiting are decided.
    void yazimiIste();

    GecisMotoru& m_motor;
    OlayAyarlari m_ayarlar;
    bool m_yazimIstendi = false;
};
