#include "HazirSorgu.h"

#include "core/SqlRunner.h"

namespace {
// Client errors of a statement handle whose connection was closed and opened again since it
// was prepared: gone away, lost, closed indirectly.
bool eskiBaglanti(int no) { return no == 2006 || no == 2013 || no == 2056; }
constexpr int Kilitlenme = 1213;
} // namespace

HazirSorgu::HazirSorgu(const Db& db, QString sql) : m_komut(db, std::move(sql)) {}

bool HazirSorgu::yurut(const QVariantList& binds, bool islemde) {
    bool ok = m_komut.calistir(binds);
    if (!ok && eskiBaglanti(m_komut.hataNo())) {
        // A handle of an earlier connection: prepare it on the current one. On a connection that
        // is really gone the prepare fails at once, so nothing runs twice.
        m_komut.unut();
        ok = m_komut.calistir(binds);
    }
    // A statement that lost a deadlock or a cluster certification was rolled back whole (each
    // runs on its own): run it again.
    for (int i = 0; !ok && !islemde && i < 4 && m_komut.hataNo() == Kilitlenme; ++i) ok = m_komut.calistir(binds);
    m_sonHataNo = 0;
    if (!ok) {
        m_sonHataNo = m_komut.hataNo();
        SqlHataYaz(m_komut.sql(), binds, m_sonHataNo, m_komut.hata());
        m_komut.unut();
    }
    return ok;
}

int HazirSorgu::ac(const QVariantList& binds) {
    if (!yurut(binds)) return -1;
    return int(m_komut.satirlar().size());
}

int HazirSorgu::calistir(const QVariantList& binds, bool islemde) {
    if (!yurut(binds, islemde)) return -1;
    return int(m_komut.etkilenen());
}
