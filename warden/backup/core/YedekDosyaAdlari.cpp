/*
 * Builds backup file names from a database name and a zero-padded date stamp. Manual and safety
 * names carry the minute, while the automatic name carries only the day, so two automatic backups
 * of one database on the same day get the same name.
 */
#include "YedekDosyaAdlari.h"

#include <QDir>

namespace YedekDosyaAdi {
namespace {
QString damga(const QDateTime& an) {
    const QDate g = an.date();
    const QTime s = an.time();
    // Example: month 3, day 5, at 09:05 gives YYYY0305_0905, with the four-digit year in front.
    return QString::asprintf("%4.4d%2.2d%2.2d_%2.2d%2.2d", g.year(), g.month(), g.day(), s.hour(), s.minute());
}
} // namespace

QString elle(const QString& veritabani, const QDateTime& an) {
    return veritabani + QStringLiteral("_yedek_") + damga(an) + QStringLiteral(".dat");
}

QString guvenlik(const QString& veritabani, const QDateTime& an) {
    return veritabani + QStringLiteral("_yedek_") + damga(an) + QStringLiteral("_gerial.dat");
}

QString otomatik(const QString& veritabani, const QDate& gun) {
    return QString::asprintf("%4.4d%2.2d%2.2d_oto_yedek_", gun.year(), gun.month(), gun.day()) + veritabani +
           QStringLiteral(".dat");
}

QString klasorde(const QString& klasor, const QString& ad) { return QDir(klasor).filePath(ad); }
} // namespace YedekDosyaAdi
