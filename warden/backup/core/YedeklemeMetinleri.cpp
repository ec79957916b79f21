/*
 * Holds the fixed user-facing texts of backup and restore: constants for fixed messages, and small
 * builders that insert a file name and a reason with QString::arg.
 */
#include "YedeklemeMetinleri.h"

#include <QFileInfo>

namespace YedeklemeMetni {
// A separator line of 45 dashes.
QString ayirici() { return QString(45, QLatin1Char('-')); }

const char* const DumpYok = "Program klasöründe Mysql\\Bin\\Mysqldump.exe dosyası bulunamadığı için yedek alma "
                            "işlemi gerçekleştirilemedi.";
const char* const IstemciYok = "Program klasöründe Mysql\\Bin\\Mysql.exe dosyası bulunamadığı için geri yükleme "
                               "işlemi gerçekleştirilemedi.";
const char* const GuvenlikYedegiYok = "Güvenlik yedeği alınamadığı için geri yükleme yapılmadı.";
const char* const Degismedi = "Veritabanında değişiklik yapılmadı.";

QString yedeklendi(const QString& dosya) { return QStringLiteral("Veritabanı %1 dosyasına yedeklendi.").arg(dosya); }
QString yedekAlinamadi(const QString& dosya, const QString& neden) {
    return QStringLiteral("Veritabanı %1 dosyasına yedeklenemedi: %2").arg(dosya, neden);
}
QString geriYuklendi(const QString& dosya) {
    return QStringLiteral("Veritabanı %1 dosyasından geri yüklendi.").arg(dosya);
}
QString geriYuklemedeSorun(const QString& dosya) {
    return QStringLiteral("Veritabanı %1 dosyasından geri yüklemede sorun oluştu...").arg(dosya);
}
QString uygunDegil(const QString& dosya, const QString& neden) {
    return QStringLiteral("%1 geri yüklenemez: %2.").arg(dosya, neden);
}
QString geriYuklemeOnayi(const QString& dosya) {
    // The question shows only the file's name, without its folder.
    return QStringLiteral("%1 geri yüklenecek; mevcut veriler yedekteki hâliyle değişecek. Devam edilsin mi?")
        .arg(QFileInfo(dosya).fileName());
}
} // namespace YedeklemeMetni
