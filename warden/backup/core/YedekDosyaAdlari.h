#pragma once
#include <QDateTime>
#include <QString>

// The names of the backup files, from the database name and the moment of the backup.
namespace YedekDosyaAdi {
// D_yedek_YYYYMMDD_HHMM.dat: the name proposed for a manual backup.
QString elle(const QString& veritabani, const QDateTime& an);
// D_yedek_YYYYMMDD_HHMM_gerial.dat: the safety backup taken before a restore.
QString guvenlik(const QString& veritabani, const QDateTime& an);
// YYYYMMDD_oto_yedek_D.dat: the automatic backup.
QString otomatik(const QString& veritabani, const QDate& gun);
// klasor + "/" + ad
QString klasorde(const QString& klasor, const QString& ad);
} // namespace YedekDosyaAdi
