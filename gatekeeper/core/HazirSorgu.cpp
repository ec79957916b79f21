#include "HazirSorgu.h"

#include "core/Db.h"
#include "core/SqlRunner.h"

#include <QSqlError>

HazirSorgu::HazirSorgu(const Db& db, QString sql) : m_db(db), m_sql(std::move(sql)) {}

bool HazirSorgu::yurut(const QVariantList& binds) {
    bool ok = true;
    if (!m_q) {
        m_q.emplace(m_db.database());
        m_q->setForwardOnly(true);
        ok = m_q->prepare(m_sql);
    }
    if (ok) {
        for (int i = 0; i < binds.size(); ++i) m_q->bindValue(i, binds[i]);
        ok = m_q->exec();
    }
    if (!ok) {
        const QSqlError e = m_q->lastError();
        SqlHataYaz(m_sql, binds, e.nativeErrorCode().toInt(), e.text());
        m_q.reset();
    }
    return ok;
}

int HazirSorgu::ac(const QVariantList& binds) {
    if (!yurut(binds)) return -1;
    const int n = m_q->size();
    if (n >= 0) return n;
    // A driver without a row count: count by walking (the caller reads rows afresh).
    int sayi = 0;
    while (m_q->next()) ++sayi;
    yurut(binds);
    return sayi;
}

int HazirSorgu::calistir(const QVariantList& binds) {
    if (!yurut(binds)) return -1;
    const int n = m_q->numRowsAffected();
    m_q->finish();
    return n;
}

void HazirSorgu::kapat() {
    if (m_q) m_q->finish();
}
