/*
 * Writes this panel's status row. The constructor starts a repeating timer that calls yaz only
 * while the given connection test returns true. yaz reads the snapshot age, offline flag and
 * journal count from the offline manager, when there is one, and replaces the row in a single
 * statement.
 */
#include "DurumBildirimi.h"

#include "CevrimdisiYonetici.h"
#include "core/Db.h"
#include "core/Clock.h"
#include "core/IslemKaydi.h"

#include <QDateTime>

DurumBildirimi::DurumBildirimi(Db& db, const QString& panelAdi, CevrimdisiYonetici* cevrimdisi,
                               std::function<bool()> bagli, QObject* parent)
    : QObject(parent), m_db(db), m_panel(panelAdi.left(64)), m_cevrimdisi(cevrimdisi), m_bagli(std::move(bagli)) {
    m_zamanlayici.setInterval(Aralik);
    connect(&m_zamanlayici, &QTimer::timeout, this, [this] {
        if (m_bagli()) yaz();
    });
    m_zamanlayici.start();
}

bool DurumBildirimi::yaz() {
    QVariant yas;   // NULL: no snapshot
    bool cevrimdisi = false;
    int bekleyen = 0;
    if (m_cevrimdisi) {
        const QDateTime alinma = m_cevrimdisi->goruntuZamani();
        // Whole seconds from the snapshot time to now, floored at 0 so a snapshot stamped ahead of
        // the clock reads 0. An invalid time leaves yas NULL.
        if (alinma.isValid()) yas = qMax<qint64>(0, alinma.secsTo(Clock::current().now()));
        cevrimdisi = m_cevrimdisi->cevrimdisi();
        bekleyen = m_cevrimdisi->bekleyenKayit();
    }
    QString hata;
    // A null panel name is sent as an empty string, not NULL.
    const bool ok = m_db.run(QStringLiteral("replace into gatekeeper_durum (Bilgisayar, Panel, Guncelleme, CevrimdisiKarar, "
                                            "Cevrimdisi, GoruntuYasi, BekleyenKayit) values (?, ?, now(), ?, ?, ?, ?)"),
                             {IslemKaydi::bilgisayar().left(64), m_panel.isNull() ? QStringLiteral("") : m_panel, m_cevrimdisi ? 1 : 0, cevrimdisi ? 1 : 0, yas, bekleyen},
                             &hata);
    if (!ok && !m_bildirildi) qWarning("Gatekeeper durumu yazılamadı (gatekeeper_durum): %s", qPrintable(hata));
    // Holds whether this write failed, so a run of failures warns only once and a success re-arms
    // the warning.
    m_bildirildi = !ok;
    return ok;
}
