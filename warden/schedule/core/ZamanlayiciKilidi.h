#pragma once
#include <QLockFile>
#include <QString>
#include <memory>

// One scheduler per program folder: the daemon, Warden's window and `schedule --once` each run
// the scheduled tasks only while they hold this lock. It lives in the temporary folder, named
// after the settings file's path, so a settings folder that cannot be written does not stop the
// schedule; it goes away with its process, also after kill -9 (a stale lock is taken over).
class ZamanlayiciKilidi {
public:
    explicit ZamanlayiciKilidi(const QString& ayarDosyasi);

    // Takes the lock when free; true while this object holds it.
    bool al();
    bool tutuluyor() const { return m_tutuluyor; }
    // The process that holds it (0 when unknown), for the log.
    qint64 tutanSurec() const;
    QString yol() const { return m_yol; }

private:
    QString m_yol;
    std::unique_ptr<QLockFile> m_kilit;
    bool m_tutuluyor = false;
};
