/*
 * Wraps a QLockFile in the Kilitler folder of the program folder. The constructor turns the name
 * into a file name, al creates the folder and tries the lock, and on a refusal reads the holder's
 * process, computer and program from the file for mesgulMetni; birak releases it.
 */
#include "KlasorKilidi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

KlasorKilidi::KlasorKilidi(const QString& programKlasoru, const QString& ad) {
    QString temiz = ad;
    // Only ASCII letters, digits, '-' and '_' stay: "Cihaz 3/ş" becomes "Cihaz_3__".
    for (QChar& c : temiz)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    m_yol = QDir(programKlasoru).filePath(QStringLiteral("Kilitler/%1.lock").arg(temiz));
    m_kilit = std::make_unique<QLockFile>(m_yol);
    m_kilit->setStaleLockTime(0);   // only a dead holder makes it stale, never its age
}

QString KlasorKilidi::dosyaAdi(const QString& yol) {
    const QFileInfo f(yol);
    const QString klasor = QFileInfo(f.absolutePath()).canonicalFilePath();
    // The folder is resolved through symlinks, so two paths to one file give one name; if the
    // folder does not exist the cleaned absolute path is hashed instead, keeping 16 hex digits of
    // SHA-1.
    const QString tam = klasor.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : QDir(klasor).filePath(f.fileName());
    return QStringLiteral("dosya-") +
           QString::fromLatin1(QCryptographicHash::hash(tam.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

bool KlasorKilidi::al(int beklemeMs) {
    if (m_tutuluyor) return true;
    m_hata.clear();
    m_sahip = {};
    if (!QDir().mkpath(QFileInfo(m_yol).absolutePath())) {
        m_hata = QStringLiteral("%1 klasörü oluşturulamıyor").arg(QFileInfo(m_yol).absolutePath());
        return false;
    }
    m_tutuluyor = m_kilit->tryLock(beklemeMs);
    if (m_tutuluyor) return true;
    // LockFailedError means another live process holds the file, and the file's last modification
    // time is reported as when it was taken; any other error means the file could not be written.
    if (m_kilit->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString bilgisayar, program;
        if (m_kilit->getLockInfo(&pid, &bilgisayar, &program)) m_sahip = {program, bilgisayar, QString(), pid, {}};
        m_sahip.alindi = QFileInfo(m_yol).lastModified();
    } else {
        m_hata = QStringLiteral("%1 kilit dosyası yazılamıyor").arg(m_yol);
    }
    return false;
}

void KlasorKilidi::birak() {
    if (!m_tutuluyor) return;
    m_kilit->unlock();
    m_tutuluyor = false;
}

QString KlasorKilidi::mesgulMetni(const QString& neyi) const {
    return m_hata.isEmpty() ? ::mesgulMetni(neyi, m_sahip) : m_hata;
}
