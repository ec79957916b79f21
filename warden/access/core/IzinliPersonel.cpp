/*
 * Decides which persons the logged-in user may see or act on, from the user's grouping and the
 * group permission table. An all-groups user passes every check at once. Otherwise the grouping
 * must be known to GrupTurleri::yetkiTipi and the level column must be 1 for the group.
 * personelKosulu turns the allowed group ids into an SQL condition on the grouping's personel
 * column.
 */
#include "IzinliPersonel.h"

#include "GirisDurumu.h"
#include "GrupTurleri.h"

#include <QStringList>

PersonelErisimi PersonelErisimi::tumu() {
    PersonelErisimi e;
    e.m_tumu = true;
    return e;
}

PersonelErisimi PersonelErisimi::girisDurumundan(const GirisDurumu& giris) {
    // Any non-zero gruplaraTamYetkili gives full access, whatever the table holds.
    if (giris.gruplaraTamYetkili != 0) return tumu();
    return PersonelErisimi(giris.gruplamaTipi, giris.islemYetkiTablo);
}

QString PersonelErisimi::grupKolonu() const {
    const GrupTuru* t = m_tumu ? nullptr : GrupTurleri::yetkiTipi(m_gruplama);
    return t ? QString::fromLatin1(t->personelKolonu) : QString();
}

bool PersonelErisimi::izinVar(int grupId, const QString& seviye) const {
    if (m_tumu) return true;
    // An unknown grouping denies every group, even one the table marks with 1.
    return GrupTurleri::yetkiTipi(m_gruplama) && m_tablo.izinVar(grupId, seviye);
}

QList<int> PersonelErisimi::gruplar(const QString& seviye) const {
    QList<int> l;
    if (m_tumu || !GrupTurleri::yetkiTipi(m_gruplama)) return l;
    for (const IslemYetkiSatiri& s : m_tablo.satirlar())
        if (s.deger(seviye) == 1 && !l.contains(s.id)) l << s.id;
    return l;
}

QString PersonelErisimi::personelKosulu(const QString& seviye, const QString& onEk) const {
    if (m_tumu) return QStringLiteral("1=1");
    const QList<int> g = gruplar(seviye);
    const QString kolon = grupKolonu();
    // The group columns are integers: a list of integers (never "('')", which the server reads as
    // 0 and so matches every person without a group), or nobody at all.
    if (g.isEmpty() || kolon.isEmpty()) return QStringLiteral("1=0");
    QStringList idler;
    for (int id : g) idler << QString::number(id);
    // For example, onEk "p.", column Bolum and groups 3 and 7 give "p.Bolum in (3,7)".
    return QStringLiteral("%1%2 in (%3)").arg(onEk, kolon, idler.join(QLatin1Char(',')));
}
