#include "HazirSorgu.h"

#include "core/Db.h"
#include "core/SqlRunner.h"

#include <QSqlError>

namespace {
// Client errors of a statement handle whose connection was closed and opened again since it
// was prepared: gone away, lost, closed indirectly.
bool eskiBaglanti(const QSqlError& e) {
    const int no = e.nativeErrorCode().toInt();
    return no == 2006 || no == 2013 || no == 2056;
}
} // namespace

HazirSorgu::HazirSorgu(const Db& db, QString sql) : m_db(db), m_sql(std::move(sql)) {}

bool HazirSorgu::hazirlaVeYurut(const QVariantList& binds) {
    if (!m_q) {
        m_q.emplace(m_db.database());
        m_q->setForwardOnly(true);
        if (!m_q->prepare(m_sql)) return false;
    }
    for (int i = 0; i < binds.size(); ++i) m_q->bindValue(i, binds[i]);
    return m_q->exec();
}

bool HazirSorgu::yurut(const QVariantList& binds, bool islemde) {
    const bool oncedenHazir = m_q.has_value();
    bool ok = hazirlaVeYurut(binds);
    if (!ok && oncedenHazir && eskiBaglanti(m_q->lastError())) {
        // A handle of an earlier connection: prepare it on the current one. On a connection that
        // is really gone the prepare fails at once, so nothing runs twice.
        m_q.reset();
        ok = hazirlaVeYurut(binds);
    }
    // A statement that lost a deadlock or a cluster certification was rolled back whole (each
    // runs on its own): run it again.
    for (int i = 0; !ok && !islemde && i < 4 && m_q && m_q->lastError().nativeErrorCode().toInt() == 1213; ++i)
        ok = hazirlaVeYurut(binds);
    m_sonHataNo = 0;
    if (!ok) {
        const QSqlError e = m_q->lastError();
        m_sonHataNo = e.nativeErrorCode().toInt();
        SqlHataYaz(m_sql, binds, m_sonHataNo, e.text());
        m_q.reset();
    }
    return ok;
}

int HazirSorgu::ac(const QVariantList& binds) {
    if (!yurut(binds)) return -1;
    return m_q->size();
}

int HazirSorgu::calistir(const QVariantList& binds, bool islemde) {
    if (!yurut(binds, islemde)) return -1;
    const int n = m_q->numRowsAffected();
    m_q->finish();
    return n;
}

void HazirSorgu::kapat() {
    if (m_q) m_q->finish();
}
