/*
 * Runs each statement kind through a HazirSorgu cached per kind and column, so it is prepared
 * once. Reads move the rows out and release the result set, and every call records the last error
 * number.
 */
#include "VeritabaniKaynagi.h"

using namespace GecisSorgulari;

// The key includes kolon: Yetki with two day columns gets two prepared statements, while writes
// always use an empty kolon.
HazirSorgu& VeritabaniKaynagi::hazir(Tur tur, const QString& kolon) {
    auto& yer = m_hazirlar[{int(tur), kolon}];
    if (!yer) yer = std::make_unique<HazirSorgu>(m_db, metin(tur, kolon));
    return *yer;
}

std::optional<GecisSatirlari> VeritabaniKaynagi::oku(Tur tur, const QVariantList& binds, const QString& kolon) {
    HazirSorgu& h = hazir(tur, kolon);
    const int n = h.ac(binds);
    m_sonHataNo = h.sonHataNo();
    if (n < 0) return std::nullopt;
    // The rows are moved out before kapat, so the caller owns them once the statement's buffer is
    // released.
    GecisSatirlari satirlar = std::move(h.satirlar());
    h.kapat();
    return satirlar;
}

bool VeritabaniKaynagi::yaz(Tur tur, const QVariantList& binds) {
    HazirSorgu& h = hazir(tur, QString());
    const bool ok = h.calistir(binds) >= 0;
    m_sonHataNo = h.sonHataNo();
    return ok;
}

bool VeritabaniKaynagi::islemdeYaz(Tur tur, const QVariantList& binds) {
    HazirSorgu& h = hazir(tur, QString());
    const bool ok = h.calistir(binds, true) >= 0;
    m_sonHataNo = h.sonHataNo();
    return ok;
}
