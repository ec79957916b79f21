#include "ZamanlayiciKilidi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

ZamanlayiciKilidi::ZamanlayiciKilidi(const QString& ayarDosyasi) {
    const QFileInfo dosya(ayarDosyasi);
    const QString klasor = QFileInfo(dosya.absolutePath()).canonicalFilePath();
    const QString anahtar = (klasor.isEmpty() ? dosya.absolutePath() : klasor) + QLatin1Char('/') + dosya.fileName();
    const QByteArray ozet = QCryptographicHash::hash(anahtar.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_yol = QDir(QDir::tempPath()).filePath(QStringLiteral("warden-zamanlama-%1.lock").arg(QString::fromLatin1(ozet)));
    m_kilit = std::make_unique<QLockFile>(m_yol);
    m_kilit->setStaleLockTime(0);   // only a dead holder makes it stale, never its age
}

bool ZamanlayiciKilidi::al() {
    if (!m_tutuluyor) m_tutuluyor = m_kilit->tryLock(0);
    return m_tutuluyor;
}

qint64 ZamanlayiciKilidi::tutanSurec() const {
    qint64 pid = 0;
    QString host, app;
    return m_kilit->getLockInfo(&pid, &host, &app) ? pid : 0;
}
