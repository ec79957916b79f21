#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Log.ini of Gatekeeper's failed statements: a Windows-1254 profile file, one section per entry.
// An entry is appended to the end of the file and nothing before it is read or rewritten. A second
// entry under the same section name as the one this process wrote last (a failure within the same
// second) replaces that entry in place, so the file grows by at most one entry per second. When an
// entry would take the file past its size limit the file is moved to "Log.ini.1" (replacing an
// older one) and a new file is begun. The file is created readable by its owner only: it holds card
// numbers and names. Several processes may write one file; each write holds an exclusive lock.
class LogIni {
public:
    static constexpr qint64 VarsayilanSinir = 1024 * 1024;

    explicit LogIni(QString yol, qint64 sinir = VarsayilanSinir);
    const QString& yol() const { return m_yol; }
    qint64 sinir() const { return m_sinir; }

    using Anahtarlar = QList<QPair<QString, QString>>;   // key, value; one line each
    // False when the file cannot be written.
    bool yaz(const QString& bolum, const Anahtarlar& anahtarlar);

private:
    QString m_yol;
    qint64 m_sinir;
    // The entry this object wrote last: where it begins and ends, and in which file.
    QString m_sonBolum;
    qint64 m_sonBas = -1;
    qint64 m_sonSon = -1;
    quint64 m_dosyaNo = 0;   // inode
};
