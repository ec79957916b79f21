#pragma once
#include "IsKilidi.h"

#include <QLockFile>
#include <QString>
#include <memory>

// A claim kept as a lock file in the program folder (folder "Kilitler"), for the programs and
// jobs that work without the database (Harvester, the scheduler): every process of the
// installation sees the same file, services with a private temporary folder too, and only those
// who may write the program folder can make one. The file goes with its process, also after
// kill -9 (a lock whose process is gone is taken over).
class KlasorKilidi {
public:
    // ad: a name of letters, digits, '-' and '_' (anything else becomes '_').
    KlasorKilidi(const QString& programKlasoru, const QString& ad);

    // Tries for up to beklemeMs (0: once). False: sahip()/mesgulMetni() say who holds it, or
    // hata() why the file could not be made.
    bool al(int beklemeMs = 0);
    void birak();
    bool tutuluyor() const { return m_tutuluyor; }
    const KilitSahibi& sahip() const { return m_sahip; }
    QString hata() const { return m_hata; }
    QString yol() const { return m_yol; }
    // What the second worker is told (neyi: "Cihaz 3", "… dosyası").
    QString mesgulMetni(const QString& neyi) const;

    // The lock name of a file: its absolute path hashed (a path has characters a name cannot).
    static QString dosyaAdi(const QString& yol);

private:
    QString m_yol, m_hata;
    std::unique_ptr<QLockFile> m_kilit;
    bool m_tutuluyor = false;
    KilitSahibi m_sahip;
};
