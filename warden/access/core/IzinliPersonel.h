#pragma once
#include "GrupYetkileri.h"

#include <QList>
#include <QString>

struct GirisDurumu;

// What the logged-in user may see and do with persons, by the level row of the person's group in
// the group permission table. Carried as typed data (the grouping and integer group ids); the
// SQL condition is built here only, from the fixed column of the grouping and those integers.
class PersonelErisimi {
public:
    // A user who sees every group and may do everything with every person.
    static PersonelErisimi tumu();
    static PersonelErisimi girisDurumundan(const GirisDurumu& giris);
    PersonelErisimi(int gruplamaTipi, IslemYetkiTablo tablo) : m_gruplama(gruplamaTipi), m_tablo(std::move(tablo)) {}

    bool tumGruplar() const { return m_tumu; }
    // The personel column that holds the user's grouping; "" for an all-groups user or an
    // unknown grouping.
    QString grupKolonu() const;
    // The level column (PersonelGor, HareketMudahale, ...) is 1 for the group.
    bool izinVar(int grupId, const QString& seviye) const;
    // The groups whose level column is 1, in table order.
    QList<int> gruplar(const QString& seviye) const;
    // Condition on personel for the persons of those groups: "1=1" for every group, "1=0" when
    // none (group value 0 included), otherwise "Departman in (2,5)". onEk prefixes the column
    // ("p." for an alias).
    QString personelKosulu(const QString& seviye = QStringLiteral("PersonelGor"), const QString& onEk = {}) const;

private:
    PersonelErisimi() = default;
    bool m_tumu = false;
    int m_gruplama = 0;
    IslemYetkiTablo m_tablo;
};
