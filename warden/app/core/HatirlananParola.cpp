#include "HatirlananParola.h"

#include "Ayarlar.h"
#include "ProgramFolder.h"

#include <QEventLoop>
#include <QTimer>

#ifdef WARDEN_HAS_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace {
bool& kasaAcik() {
    static bool acik = true;
    return acik;
}

#ifdef WARDEN_HAS_KEYCHAIN
const QString kServis = QStringLiteral("Norvasta Warden");
QString anahtar() { return QStringLiteral("Parola@") + ProgramFolder::path(); }

// Runs a keychain job to its end (with a time limit, so a dead bus cannot hang the login).
bool calistir(QKeychain::Job* job) {
    job->setAutoDelete(false);
    job->setKey(anahtar());
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    return job->error() == QKeychain::NoError;
}
#endif
} // namespace

HatirlananParola::HatirlananParola(AyarDosyasi& ayarlar) : m_ayarlar(ayarlar) {}

bool HatirlananParola::kasaKullanilabilir() {
#ifdef WARDEN_HAS_KEYCHAIN
    return kasaAcik() && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
    return false;
#endif
}

void HatirlananParola::kasaKullanimi(bool acik) { kasaAcik() = acik; }

QString HatirlananParola::oku() {
    m_kasada = false;
#ifdef WARDEN_HAS_KEYCHAIN
    if (kasaKullanilabilir()) {
        QKeychain::ReadPasswordJob job(kServis);
        if (calistir(&job)) {
            m_kasada = true;
            return job.textData();
        }
    }
#endif
    return m_ayarlar.metin(Ayar::Parola);
}

void HatirlananParola::yaz(const QString& parola) {
    m_kasada = false;
#ifdef WARDEN_HAS_KEYCHAIN
    if (kasaKullanilabilir()) {
        QKeychain::WritePasswordJob job(kServis);
        job.setTextData(parola);
        if (calistir(&job)) {
            m_kasada = true;
            m_ayarlar.yaz(Ayar::Parola, QString());
            return;
        }
    }
#endif
    m_ayarlar.yaz(Ayar::Parola, parola);
}

void HatirlananParola::sil() {
    m_kasada = false;
    m_ayarlar.yaz(Ayar::Parola, QString());
#ifdef WARDEN_HAS_KEYCHAIN
    if (kasaKullanilabilir()) {
        QKeychain::DeletePasswordJob job(kServis);
        calistir(&job);
    }
#endif
}
