#pragma once
#include <QObject>
#include <QDate>
#include <QDateTime>
#include <QTimer>

class YedeklemeMotoru;

// The automatic backup: after login a timer checks about every half minute whether a backup is
// due (settings of Ayarlar.ini against the clock) and starts it. SonYedeklemeTarihi moves to
// the day of the check only when that backup succeeded, so a failed one is tried again — after
// 1, 2, 4 ... up to 60 minutes (said in the log), not a full dump at every check.
class OtoYedekleme : public QObject {
    Q_OBJECT
public:
    explicit OtoYedekleme(YedeklemeMotoru& motor, QObject* parent = nullptr);

    static constexpr int KontrolAraligiMs = 31 * 1000;

    void baslat();   // (re)starts the checks
    void durdur();
    bool calisiyor() const { return m_zamanlayici.isActive(); }

    enum class Sonuc { Gerekmiyor, Mesgul, Basladi, Ertelendi };
    // One check now; when it starts a backup, its end is signalled by the engine.
    Sonuc kontrolEt();

private:
    YedeklemeMotoru& m_motor;
    QTimer m_zamanlayici;
    QDate m_bugunYapildi;   // the day of the last successful automatic backup of this run
    int m_ardisikHata = 0;         // failed automatic backups in a row
    QDateTime m_sonrakiDeneme;     // no new try before this after a failure
};
