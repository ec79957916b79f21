/*
 * Keeps the "Kapı Aç" presses in a queue with their time and writes them as audit rows through a
 * background ArkaPlanDb. gonder starts a batch only when none is running and hands the worker a
 * copy of the queue. The completion callback removes as many rows as were written. It then either
 * reports the error once or sends the rows that were added in the meantime.
 */
#include "KapiAcKaydi.h"

#include "IslemKaydi.h"
#include "core/ArkaPlanDb.h"
#include "core/Clock.h"

#include <pwd.h>
#include <unistd.h>

KapiAcKaydi::KapiAcKaydi(const DbParams& sunucu, QString panel, QObject* parent)
    : QObject(parent), m_sunucu(sunucu), m_panel(std::move(panel)) {
    // The audit identity is set only when none was set before, so another setting of it is left
    // alone.
    if (IslemKaydi::kimlik().program.isEmpty())
        IslemKaydi::kimlikAyarla({0, kullanici(), QStringLiteral("Gatekeeper")});
}

KapiAcKaydi::~KapiAcKaydi() = default;   // waits for the row being written

QString KapiAcKaydi::kullanici() {
    // Name of the effective user's account, falling back to the USER environment variable when the
    // lookup fails.
    if (const passwd* p = ::getpwuid(::geteuid()); p && p->pw_name) return QString::fromLocal8Bit(p->pw_name);
    return qEnvironmentVariable("USER");
}

bool KapiAcKaydi::calisiyor() const { return m_yazici && m_yazici->mesgul(); }

void KapiAcKaydi::ekle(int cihazNo) {
    // The time is taken at the press, not when the row is finally written.
    m_kuyruk << Kayit{cihazNo, Clock::current().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    gonder();
}

void KapiAcKaydi::yeniden() { gonder(); }

void KapiAcKaydi::gonder() {
    // Only one batch is in flight at a time. Presses made meanwhile wait in the queue and are sent
    // by the completion callback.
    if (m_kuyruk.isEmpty() || calisiyor()) return;
    if (!m_yazici) m_yazici = std::make_unique<ArkaPlanDb>(m_sunucu);
    // The worker gets a copy, so m_kuyruk is only changed on this thread and new presses stay at
    // its end.
    const QList<Kayit> yazilacak = m_kuyruk;
    const QString panel = m_panel;
    struct Sonuc {
        int yazilan = 0;
        QString hata;
    };
    auto sonuc = std::make_shared<Sonuc>();
    m_yazici->calistir(
        [yazilacak, panel, sonuc](Db* db, const QString& baglantiHatasi) {
            if (!db) {
                sonuc->hata = baglantiHatasi;
                return false;
            }
            for (const Kayit& k : yazilacak) {
                if (!IslemKaydi::kaydet(*db, QString::fromUtf8(IslemKaydi::KapiAc), QStringLiteral("access_cihazlar"),
                                        QString::number(k.cihazNo), {},
                                        QStringLiteral("Panel: %1; basıldı %2").arg(panel, k.zaman), &sonuc->hata))
                    return false;
                // Rows are counted one by one, so a batch that fails partway removes only the rows
                // it actually wrote.
                ++sonuc->yazilan;
            }
            return true;
        },
        [this, sonuc] {
            // For example, with 3 rows queued, 2 written and then an error, the first 2 are
            // removed and 1 stays queued.
            m_kuyruk.remove(0, qMin(sonuc->yazilan, int(m_kuyruk.size())));
            if (!sonuc->hata.isEmpty()) {
                // Repeated failures are reported once, until a batch succeeds again.
                if (!m_hataBildirildi)
                    emit hataOlustu(QStringLiteral("Kapı Aç işlem kaydına yazılamadı (%1 kayıt bekliyor): %2")
                                        .arg(m_kuyruk.size())
                                        .arg(sonuc->hata));
                m_hataBildirildi = true;
                return;   // the next press or reconnect tries again
            }
            m_hataBildirildi = false;
            gonder();   // pressed again meanwhile
        });
}
