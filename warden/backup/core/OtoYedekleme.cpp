/*
 * Runs the automatic backup check on a repeating timer and starts one dump through the shared
 * engine when the settings say one is due. Each check reads the settings fresh. It then gates, in
 * this order, on the day already done in this run, the back-off time after failures, and a busy
 * engine. Only the completion callback changes the failure count, the retry time and the done day,
 * and it writes the last-backup date back to the settings file path taken at the start.
 */
#include "OtoYedekleme.h"

#include "Ayarlar.h"
#include "Clock.h"
#include "GeriCekilme.h"
#include "YedekAyarlari.h"
#include "YedekDosyaAdlari.h"
#include "YedeklemeMotoru.h"

#include <QDir>

OtoYedekleme::OtoYedekleme(YedeklemeMotoru& motor, QObject* parent) : QObject(parent), m_motor(motor) {
    m_zamanlayici.setInterval(KontrolAraligiMs);
    connect(&m_zamanlayici, &QTimer::timeout, this, [this] { kontrolEt(); });
}

void OtoYedekleme::baslat() { m_zamanlayici.start(); }
void OtoYedekleme::durdur() { m_zamanlayici.stop(); }

// Returns Gerekmiyor when no backup is due or one was already done today, Ertelendi while a
// back-off is running, Mesgul when the engine is busy, and Basladi once yedekAl was called. The
// backup's outcome arrives later, through the callback.
OtoYedekleme::Sonuc OtoYedekleme::kontrolEt() {
    AyarDosyasi ayarlar;
    const QDateTime simdi = Clock::current().now();
    if (!otoYedekZamani(otoYedekAyariOku(ayarlar), simdi)) return Sonuc::Gerekmiyor;
    // Done today although the date could not be written: no second full dump every check.
    if (m_bugunYapildi == simdi.date()) return Sonuc::Gerekmiyor;
    if (m_sonrakiDeneme.isValid() && simdi < m_sonrakiDeneme) return Sonuc::Ertelendi;
    if (m_motor.mesgul()) return Sonuc::Mesgul;
    const QString klasor = yedekKlasoru(ayarlar);
    QDir().mkpath(klasor);
    const QDate gun = simdi.date();
    const QString ayarYolu = ayarlar.ini().path();
    m_motor.yedekAl(YedekDosyaAdi::klasorde(klasor, YedekDosyaAdi::otomatik(m_motor.veritabani(), gun)),
                    [this, ayarYolu, gun, simdi](bool basarili) {
                        if (!basarili) {
                            ++m_ardisikHata;
                            // Example: on the third failure in a row, 3 goes to GeriCekilme, and
                            // the log names that count, the delay in minutes and the next try
                            // time.
                            m_sonrakiDeneme = GeriCekilme::sonrakiDeneme(simdi, m_ardisikHata);
                            emit m_motor.logSatiri(
                                QStringLiteral("Otomatik yedek alınamadı (%1. deneme); sonraki deneme %2 dakika "
                                               "sonra (%3).")
                                    .arg(m_ardisikHata)
                                    .arg(GeriCekilme::dakika(m_ardisikHata))
                                    .arg(m_sonrakiDeneme.toString(QStringLiteral("HH:mm"))));
                            return;
                        }
                        m_ardisikHata = 0;
                        m_sonrakiDeneme = {};
                        m_bugunYapildi = gun;
                        // Reopened by the path captured at the start, because the local ayarlar of
                        // kontrolEt no longer exists when the callback runs.
                        AyarDosyasi a(ayarYolu);
                        if (!a.yaz(Ayar::SonYedeklemeTarihi, sonYedeklemeTarihiMetni(gun)))
                            emit m_motor.logSatiri(QStringLiteral("SonYedeklemeTarihi %1 dosyasına yazılamadı.").arg(ayarYolu));
                    });
    return Sonuc::Basladi;
}
