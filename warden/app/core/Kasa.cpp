/*
 * Wraps qtkeychain behind synchronous read, write and delete calls. Each call first checks
 * kullanilabilir(), then runs one job in a local event loop until it finishes or five seconds
 * pass. A process-wide switch set by kullanim() and the session bus address decide whether the
 * keyring is tried at all. When the library is not built in, every call returns false, so callers
 * fall back to their files.
 */
#include "Kasa.h"

#include "ProgramFolder.h"

#include <QEventLoop>
#include <QTimer>

#ifdef WARDEN_HAS_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace Kasa {
namespace {
// Process-wide switch, on until kullanim(false) is called.
bool& acikMi() {
    static bool acik = true;
    return acik;
}

#ifdef WARDEN_HAS_KEYCHAIN
const QString kServis = QStringLiteral("Norvasta Warden");

// Runs a keychain job to its end (with a time limit, so a dead bus cannot hang the caller).
bool calistir(QKeychain::Job* job, const QString& anahtar) {
    // The jobs live on the caller's stack, so the job must not delete itself after finishing.
    job->setAutoDelete(false);
    job->setKey(anahtar);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // Whichever comes first, the finished signal or the 5000 ms timer, ends the wait.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    return job->error() == QKeychain::NoError;
}
#endif
} // namespace

bool kullanilabilir() {
#ifdef WARDEN_HAS_KEYCHAIN
    // Without a session bus address the keyring is never tried, even when the switch is on.
    return acikMi() && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
    return false;
#endif
}

void kullanim(bool acik) {
    acikMi() = acik;
}

QString anahtar(const QString& ad) {
    // For a program folder /srv/warden, anahtar("Parola") is "Parola@/srv/warden", so each folder
    // has its own entries under the one service name.
    return ad + QLatin1Char('@') + ProgramFolder::path();
}

bool oku(const QString& anahtar, QString* deger) {
#ifdef WARDEN_HAS_KEYCHAIN
    if (!kullanilabilir()) return false;
    QKeychain::ReadPasswordJob job(kServis);
    if (!calistir(&job, anahtar)) return false;
    *deger = job.textData();
    return true;
#else
    Q_UNUSED(anahtar);
    Q_UNUSED(deger);
    return false;
#endif
}

bool yaz(const QString& anahtar, const QString& deger) {
#ifdef WARDEN_HAS_KEYCHAIN
    if (!kullanilabilir()) return false;
    QKeychain::WritePasswordJob job(kServis);
    job.setTextData(deger);
    return calistir(&job, anahtar);
#else
    Q_UNUSED(anahtar);
    Q_UNUSED(deger);
    return false;
#endif
}

bool sil(const QString& anahtar) {
#ifdef WARDEN_HAS_KEYCHAIN
    if (!kullanilabilir()) return false;
    QKeychain::DeletePasswordJob job(kServis);
    return calistir(&job, anahtar);
#else
    Q_UNUSED(anahtar);
    return false;
#endif
}

} // namespace Kasa
