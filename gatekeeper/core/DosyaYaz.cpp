/*
 * Replaces a file as a whole so that a crash leaves either the old or the new content: guvenli
 * writes into a mkostemp file beside the target, syncs, closes and renames it over the target,
 * then klasoruSenkronla syncs the folder so the rename is durable; the errno of a failing step
 * becomes the hata text.
 */
#include "DosyaYaz.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DosyaYaz {

QString sistemHatasi(int hataNo) { return QString::fromLocal8Bit(::strerror(hataNo)); }

bool klasoruSenkronla(const QString& dosya) {
    const QByteArray klasor = QFile::encodeName(QFileInfo(dosya).absolutePath());
    const int fd = ::open(klasor.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool guvenli(const QString& dosya, const QByteArray& veri, QString* hata) {
    QByteArray gecici = QFile::encodeName(dosya) + ".XXXXXX";
    const int fd = ::mkostemp(gecici.data(), O_CLOEXEC);   // created 0600
    int hataNo = 0;
    if (fd < 0) {
        hataNo = errno;
    } else {
        const char* p = veri.constData();
        qint64 kalan = veri.size();
        while (kalan > 0 && hataNo == 0) {
            const ssize_t w = ::write(fd, p, size_t(kalan));
            if (w < 0 && errno != EINTR) hataNo = errno;
            if (w > 0) {
                p += w;
                kalan -= w;
            }
        }
        if (hataNo == 0 && ::fsync(fd) != 0) hataNo = errno;
        if (::close(fd) != 0 && hataNo == 0) hataNo = errno;
        if (hataNo == 0 && ::rename(gecici.constData(), QFile::encodeName(dosya).constData()) != 0) hataNo = errno;
        // Once the temporary file exists, any failure removes it, so the target is left as it was.
        if (hataNo != 0) ::unlink(gecici.constData());
    }
    if (hataNo != 0) {
        if (hata) *hata = QStringLiteral("%1: %2").arg(dosya, sistemHatasi(hataNo));
        return false;
    }
    // The rename has already replaced the file, so true is returned whatever the folder sync
    // gives.
    klasoruSenkronla(dosya);
    return true;
}

} // namespace DosyaYaz
