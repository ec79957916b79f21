#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class AyarDosyasi;

// The backup settings of Ayarlar.ini (section Ayarlar) and the automatic backup's decision.
enum class YedekPeriyodu { HerGun = 0, HaftadaBir = 1, AydaBir = 2 };

struct OtoYedekAyari {
    bool acik = true;                               // OtoYedek
    YedekPeriyodu periyot = YedekPeriyodu::HaftadaBir;   // YedekPeriyot
    QDate sonTarih{2000, 1, 1};                     // SonYedeklemeTarihi
    QTime saat{10, 0};                              // YedeklemeSaati
};

// "DD.MM.YYYY" read by position (characters 1-2, 4-5, 7-10); a part that is not a number takes
// its default (1, 1, 2000), and a date that does not exist is taken as 01.01.2000.
QDate sonYedeklemeTarihiCoz(const QString& metin);
QString sonYedeklemeTarihiMetni(const QDate& tarih);   // "%2.2d.%2.2d.%4.4d"
// "HH:MM" read by position (characters 1-2, 4-5); defaults 10 and 0, also for values out of range.
QTime yedeklemeSaatiCoz(const QString& metin);
// 0, 1, 2; anything else is taken as every day.
YedekPeriyodu yedekPeriyoduCoz(int deger);

// Reads the four keys; YedeklemeSaati is written with "10:00" when missing.
OtoYedekAyari otoYedekAyariOku(AyarDosyasi& ayarlar);

// Whether the automatic backup is due at `simdi`: switched on, the period since the last backup
// has passed (every day: a later day; once a week: seven days; once a month: one calendar month),
// and the time of day is at or past the backup time.
bool otoYedekZamani(const OtoYedekAyari& ayar, const QDateTime& simdi);

// The backup folder: YedekKlasor, or the program folder while it is empty.
QString yedekKlasoru(AyarDosyasi& ayarlar);

// The folder the folder browser starts in when the box holds no existing folder: DataYedek/
// under the program folder, created when missing (the program folder when it cannot be).
QString varsayilanYedekKlasoru();
