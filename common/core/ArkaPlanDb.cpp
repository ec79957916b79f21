#include "ArkaPlanDb.h"

#include <QMetaObject>

ArkaPlanDb::ArkaPlanDb(const DbParams& baglanti, QObject* parent)
    : QObject(parent), m_baglanti(baglanti), m_isci(new QObject) {
    m_is.setObjectName(QStringLiteral("ArkaPlanDb"));
    m_isci->moveToThread(&m_is);
    m_is.start();
}

ArkaPlanDb::~ArkaPlanDb() {
    // The connection belongs to the thread: it is closed there, after the running job.
    QMetaObject::invokeMethod(m_isci, [this] { m_db.reset(); }, Qt::BlockingQueuedConnection);
    m_is.quit();
    m_is.wait();
    delete m_isci;
}

bool ArkaPlanDb::calistir(Is is, std::function<void()> bitti) {
    if (m_mesgul) return false;
    m_mesgul = true;
    QMetaObject::invokeMethod(m_isci, [this, is = std::move(is), bitti = std::move(bitti)]() mutable {
        QString hata;
        if (!m_db) {
            m_db = std::make_shared<Db>();
            if (!m_db->open(m_baglanti, &hata)) m_db.reset();
            else m_db->setFailover(true);
        }
        if (!is(m_db.get(), hata)) m_db.reset();
        // Back on the owner's thread; dropped with the owner when it is gone by then.
        QMetaObject::invokeMethod(this, [this, bitti = std::move(bitti)] {
            m_mesgul = false;
            bitti();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    return true;
}
