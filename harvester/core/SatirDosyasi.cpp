/*
 * Appends whole lines to text files and forces them to disk, creating files and folders on
 * request. Lines that could not be appended are written to a recovery file. ekle rolls back a
 * failed append, so a target never ends in a partial line. kurtar reuses ekle, trying the recovery
 * folder first and then the system temp folder.
 */
#include "SatirDosyasi.h"

#include "Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace SatirDosyasi {

namespace {
bool klasoruHazirla(const QString& yol, QString* hata, bool olustur) {
    const QString klasor = QFileInfo(yol).absolutePath();
    // With olustur false, a missing folder is only reported, through klasorYoksa's message, and is
    // not created.
    if (!olustur) {
        const QString mesaj = klasorYoksa(yol);
        if (mesaj.isEmpty()) return true;
        if (hata) *hata = mesaj;
        return false;
    }
    if (QDir().mkpath(klasor)) return true;
    if (hata) *hata = QStringLiteral("%1 klasörü oluşturulamıyor").arg(klasor);
    return false;
}
} // namespace

QString klasorYoksa(const QString& yol) {
    const QString klasor = QFileInfo(yol).absolutePath();
    if (QFileInfo(klasor).isDir()) return {};
    return QStringLiteral("%1 klasörü yok: kayıt dosyası %2 yazılamaz (yolu düzeltin ya da klasörü oluşturun)")
        .arg(klasor, yol);
}

bool yoksaOlustur(const QString& yol, QString* hata, bool klasorOlustur) {
    // An existing file is accepted without checking its folder or whether it can be written.
    if (QFileInfo::exists(yol)) return true;
    if (!klasoruHazirla(yol, hata, klasorOlustur)) return false;
    QFile f(yol);
    // Append mode creates the file when it is missing and never truncates it.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) return true;
    if (hata) *hata = QStringLiteral("%1 oluşturulamıyor: %2").arg(yol, f.errorString());
    return false;
}

bool ekle(const QString& yol, const QByteArray& satirlar, QString* hata, bool klasorOlustur) {
    if (!klasoruHazirla(yol, hata, klasorOlustur)) return false;
    QFile f(yol);
    // Unbuffered: a write the disk cuts short shows at once and can be taken back.
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        if (hata) *hata = QStringLiteral("%1 açılamıyor: %2").arg(yol, f.errorString());
        return false;
    }
    const qint64 eskiBoyut = f.size();
    QByteArray veri;
    // If the file does not end in '\n', CRLF is put first so that the new lines start on their own
    // line. For example, a file ending "abc" gets "\r\n" before satirlar, and an empty file gets
    // nothing.
    if (eskiBoyut > 0 && f.seek(eskiBoyut - 1) && f.read(1) != "\n") veri = "\r\n";
    veri += satirlar;
    // fsync means success is reported only once the data has reached the disk.
    const bool yazildi = f.seek(eskiBoyut) && f.write(veri) == veri.size() && ::fsync(f.handle()) == 0;
    if (yazildi) return true;
    // errno is saved at once, before the calls below can change it.
    const int hataNo = errno;
    if (hata)
        *hata = QStringLiteral("%1 yazılamıyor: %2")
                    .arg(yol, f.error() != QFileDevice::NoError ? f.errorString()
                                                                : QString::fromLocal8Bit(std::strerror(hataNo)));
    // No half line may stay behind: the caller keeps the whole lines elsewhere.
    f.resize(eskiBoyut);
    return false;
}

QString kurtar(const QString& hedefYol, const QString& kurtarmaKlasoru, const QByteArray& satirlar) {
    // For example, target Kayit.txt gives Kayit-kurtarma-<yyyyMMdd-HHmmss>.txt. Two calls in the
    // same second append to the same file.
    const QString ad = QStringLiteral("%1-kurtarma-%2.txt")
                           .arg(QFileInfo(hedefYol).completeBaseName(),
                                Clock::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    for (const QString& klasor : {kurtarmaKlasoru, QDir::tempPath()}) {
        if (klasor.isEmpty()) continue;
        const QString yol = QDir(klasor).filePath(ad);
        if (ekle(yol, satirlar, nullptr)) return yol;
    }
    // An empty path means neither folder accepted the lines.
    return {};
}

} // namespace SatirDosyasi
