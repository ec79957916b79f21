/*
 * Parses and formats the backup settings kept as text, decides whether the automatic backup is
 * due, and resolves the backup folder. When a setting cannot be parsed, fixed defaults are used
 * instead of failing.
 */
#include "YedekAyarlari.h"

#include "Ayarlar.h"
#include "ProgramFolder.h"

#include <QDir>

namespace {
// Reads an integer from a fixed slice of the text; a slice that is missing or not a number gives
// the default.
int parca(const QString& metin, int bas, int uzunluk, int varsayilan) {
    bool ok = false;
    const int n = metin.mid(bas, uzunluk).toInt(&ok);
    return ok ? n : varsayilan;
}
} // namespace

QDate sonYedeklemeTarihiCoz(const QString& metin) {
    // Day, month and year are read from positions 0, 3 and 6. A day 31 with month 02 builds an
    // invalid date, which falls back to 2000-01-01.
    const QDate t(parca(metin, 6, 4, 2000), parca(metin, 3, 2, 1), parca(metin, 0, 2, 1));
    return t.isValid() ? t : QDate(2000, 1, 1);
}

QString sonYedeklemeTarihiMetni(const QDate& tarih) {
    return QString::asprintf("%2.2d.%2.2d.%4.4d", tarih.day(), tarih.month(), tarih.year());
}

QTime yedeklemeSaatiCoz(const QString& metin) {
    int saat = parca(metin, 0, 2, 10);
    int dakika = parca(metin, 3, 2, 0);
    // Each part out of range is reset on its own, so "25:30" gives 10:30.
    if (saat < 0 || saat > 23) saat = 10;
    if (dakika < 0 || dakika > 59) dakika = 0;
    return QTime(saat, dakika);
}

YedekPeriyodu yedekPeriyoduCoz(int deger) {
    switch (deger) {
    case 1: return YedekPeriyodu::HaftadaBir;
    case 2: return YedekPeriyodu::AydaBir;
    default: return YedekPeriyodu::HerGun;
    }
}

OtoYedekAyari otoYedekAyariOku(AyarDosyasi& ayarlar) {
    OtoYedekAyari a;
    a.acik = ayarlar.mantik(Ayar::OtoYedek);
    a.periyot = yedekPeriyoduCoz(ayarlar.sayi(Ayar::YedekPeriyot));
    a.sonTarih = sonYedeklemeTarihiCoz(ayarlar.metin(Ayar::SonYedeklemeTarihi));
    a.saat = yedeklemeSaatiCoz(ayarlar.metin(Ayar::YedeklemeSaati));
    return a;
}

// Nothing is due before the backup time of day. HerGun needs any later day than the last backup,
// weekly needs seven days, and monthly needs one calendar month; an unknown period gives false.
bool otoYedekZamani(const OtoYedekAyari& ayar, const QDateTime& simdi) {
    if (!ayar.acik || simdi.time() < ayar.saat) return false;
    const QDate bugun = simdi.date();
    switch (ayar.periyot) {
    case YedekPeriyodu::HerGun: return bugun > ayar.sonTarih;
    case YedekPeriyodu::HaftadaBir: return bugun >= ayar.sonTarih.addDays(7);
    case YedekPeriyodu::AydaBir: return bugun >= ayar.sonTarih.addMonths(1);
    }
    return false;
}

QString yedekKlasoru(AyarDosyasi& ayarlar) {
    const QString k = ayarlar.metin(Ayar::YedekKlasor).trimmed();
    // A setting holding only whitespace counts as empty; any other value is normalised by
    // cleanPath.
    return k.isEmpty() ? ProgramFolder::path() : QDir::cleanPath(k);
}

QString varsayilanYedekKlasoru() {
    const QString k = ProgramFolder::file(QStringLiteral("DataYedek"));
    // Falls back to the program folder when DataYedek cannot be created.
    return QDir().mkpath(k) ? k : ProgramFolder::path();
}
