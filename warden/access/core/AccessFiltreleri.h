#pragma once
#include <QDate>
#include <QString>

#include "AlanFiltresi.h"

// In-memory grid filters of the access screens, described by field name (AlanFiltresi); the
// screens hand them to their grid's GridFilterProxy::setFieldFilter.

// Personnel list: hide leavers (CikisTarihi today or later, or empty) and/or search KartNo, Adi,
// Soyadi for the text as typed. A search text of blanks only adds no condition.
AlanFiltresi PersonelFiltresi(const QString& aramaMetni, bool ayrilanlariGizle, const QDate& bugun);

// Date choices of the visitor panel: 0 "Bugün", 1 "Son 1 Hafta ", 2 "Son 1 Ay", 3 "Son 1 Yıl",
// 4 "Tümünü Göster" (no range: both dates invalid). The range ends today; a month or year back
// that has no such day (31st, 29 February) starts from the last day of that month, plus one day.
struct TarihAraligi {
    QDate ilk;
    QDate son;
    bool gecerli() const { return ilk.isValid() && son.isValid(); }
};
TarihAraligi ZiyaretTarihAraligi(int tarihSecimi, const QDate& bugun);

// Visitor panel: state choice 0 all, 1 inside, 2 exit done, 3 card not returned; and the date
// range on the start day (field BaslaGun, the day of Basla as "yyyy-MM-dd").
AlanFiltresi ZiyaretPaneliFiltresi(int durumSecimi, const TarihAraligi& aralik);

// Card choice: cards whose number or id begins with the search text, and that are free or the
// visit's own card.
AlanFiltresi KartSecimFiltresi(const QString& aramaMetni, const QString& hatirlananKart);

// Visitor movements, on every change of the search box: the visits whose name, identity number
// or plate contain the text. An emptied box leaves the visits with something in one of the three
// (before the first change the screen applies no filter).
AlanFiltresi ZiyaretHareketAramaFiltresi(const QString& aramaMetni);
