#pragma once
#include "KlasorKilidi.h"

#include <QString>

// One scheduler per program folder: the daemon, Warden's window and `schedule --once` each run
// the scheduled tasks only while they hold this lock. It is a lock file in the program folder
// (the settings file's folder, "Kilitler/zamanlayici.lock"): a service with a private temporary
// folder and a desktop window see the same file, and no other user can take it first. It goes
// away with its process, also after kill -9 (a stale lock is taken over). A program folder that
// cannot be written runs no scheduled task (the log says why).
class ZamanlayiciKilidi {
public:
    explicit ZamanlayiciKilidi(const QString& ayarDosyasi);

    // Takes the lock when free; true while this object holds it.
    bool al();
    bool tutuluyor() const { return m_kilit.tutuluyor(); }
    // The process that holds it (0 when unknown), for the log.
    qint64 tutanSurec() const { return m_kilit.sahip().surec; }
    // Why the lock file could not be made ("" when another process holds it).
    QString hata() const { return m_kilit.hata(); }
    QString yol() const { return m_kilit.yol(); }

private:
    KlasorKilidi m_kilit;
};
