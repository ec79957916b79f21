#include "SatirDosyasi.h"

#include "Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace SatirDosyasi {

namespace {
bool klasoruHazirla(const QString& yol, QString* hata) {
    const QString klasor = QFileInfo(yol).absolutePath();
    if (QDir().mkpath(klasor)) return true;
    if (hata) *hata = QStringLiteral("%1 klasörü oluşturulamıyor").arg(klasor);
    return false;
}
} // namespace

bool yoksaOlustur(const QString& yol, QString* hata) {
    if (QFileInfo::exists(yol)) return true;
    if (!klasoruHazirla(yol, hata)) return false;
    QFile f(yol);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) return true;
    if (hata) *hata = QStringLiteral("%1 oluşturulamıyor: %2").arg(yol, f.errorString());
    return false;
}

bool ekle(const QString& yol, const QByteArray& satirlar, QString* hata) {
    if (!klasoruHazirla(yol, hata)) return false;
    QFile f(yol);
    if (!f.open(QIODevice::ReadWrite)) {
        if (hata) *hata = QStringLiteral("%1 açılamıyor: %2").arg(yol, f.errorString());
        return false;
    }
    QByteArray veri;
    if (f.size() > 0 && f.seek(f.size() - 1) && f.read(1) != "\n") veri = "\r\n";
    veri += satirlar;
    const bool yazildi = f.seek(f.size()) && f.write(veri) == veri.size() && f.flush() && ::fsync(f.handle()) == 0;
    if (!yazildi && hata) *hata = QStringLiteral("%1 yazılamıyor: %2").arg(yol, f.errorString());
    return yazildi;
}

QString kurtar(const QString& hedefYol, const QString& kurtarmaKlasoru, const QByteArray& satirlar) {
    const QString ad = QStringLiteral("%1-kurtarma-%2.txt")
                           .arg(QFileInfo(hedefYol).completeBaseName(),
                                Clock::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    for (const QString& klasor : {kurtarmaKlasoru, QDir::tempPath()}) {
        if (klasor.isEmpty()) continue;
        const QString yol = QDir(klasor).filePath(ad);
        if (ekle(yol, satirlar, nullptr)) return yol;
    }
    return {};
}

} // namespace SatirDosyasi
