#include "LogIni.h"

#include "Cp1254.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray tekSatir(const QString& s) {
    QString v = s;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return Cp1254::encode(v);
}

bool hepsiniYaz(int fd, const QByteArray& b, qint64 konum) {
    qint64 yazilan = 0;
    while (yazilan < b.size()) {
        const ssize_t n = ::pwrite(fd, b.constData() + yazilan, size_t(b.size() - yazilan), off_t(konum + yazilan));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        yazilan += n;
    }
    return true;
}

// Opens (creating owner-only) and locks the file. A writer that waited while another one moved the
// file to Log.ini.1 holds the old file: it opens the name again.
int ac(const QByteArray& yol) {
    for (int deneme = 0; deneme < 5; ++deneme) {
        const int fd = ::open(yol.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        int r;
        while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        struct stat acik {}, ad {};
        if (r == 0 && ::fstat(fd, &acik) == 0 && ::stat(yol.constData(), &ad) == 0 && acik.st_ino == ad.st_ino &&
            acik.st_dev == ad.st_dev)
            return fd;
        ::close(fd);
        if (r != 0) return -1;
    }
    return -1;
}

bool sonBaytSatirSonuMu(int fd, qint64 boyut) {
    if (boyut == 0) return true;
    char c = 0;
    return ::pread(fd, &c, 1, off_t(boyut - 1)) == 1 && c == '\n';
}
} // namespace

LogIni::LogIni(QString yol, qint64 sinir) : m_yol(std::move(yol)), m_sinir(sinir) {}

bool LogIni::yaz(const QString& bolum, const Anahtarlar& anahtarlar) {
    QByteArray kayit = '[' + tekSatir(bolum) + "]\r\n";
    for (const auto& [anahtar, deger] : anahtarlar) kayit += tekSatir(anahtar) + '=' + tekSatir(deger) + "\r\n";

    const QByteArray yol = QFile::encodeName(m_yol);
    int fd = ac(yol);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    qint64 boyut = st.st_size;
    qint64 konum = boyut;
    // Same second as the entry written last, and that entry still ends the file: replace it.
    const bool degistir = bolum == m_sonBolum && quint64(st.st_ino) == m_dosyaNo && boyut == m_sonSon && m_sonBas >= 0;
    if (degistir) {
        konum = m_sonBas;
    } else if (boyut > 0 && boyut + kayit.size() > m_sinir) {
        // Full: the file becomes Log.ini.1 and a new one is begun. The lock moves with the old
        // file, so another writer that waits for it opens the new name again.
        const QByteArray eski = yol + ".1";
        if (::rename(yol.constData(), eski.constData()) == 0) {
            ::close(fd);
            fd = ac(yol);
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                if (fd >= 0) ::close(fd);
                return false;
            }
            boyut = konum = st.st_size;
        }
    }
    if (!degistir && !sonBaytSatirSonuMu(fd, boyut)) kayit.prepend("\r\n");
    bool ok = hepsiniYaz(fd, kayit, konum);
    if (ok && degistir && konum + kayit.size() < boyut) ok = ::ftruncate(fd, off_t(konum + kayit.size())) == 0;
    if (ok) {
        m_sonBolum = bolum;
        m_sonBas = konum + (kayit.startsWith("\r\n") ? 2 : 0);
        m_sonSon = konum + kayit.size();
        m_dosyaNo = quint64(st.st_ino);
    } else {
        m_sonBolum.clear();
    }
    ::close(fd);
    return ok;
}
