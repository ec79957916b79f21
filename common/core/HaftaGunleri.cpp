/*
 * Maps a Qt day number (Monday 1 ... Sunday 7) to the ASCII column name used by the weekly plan
 * tables, or to the Turkish display name. Both lists are built once as function-local statics in
 * the same order, so index qtGunu - 1 picks the same day in each.
 */
#include "HaftaGunleri.h"

namespace HaftaGunleri {

const QStringList& kolonlar() {
    static const QStringList l{QStringLiteral("Pazartesi"), QStringLiteral("Sali"),      QStringLiteral("Carsamba"),
                               QStringLiteral("Persembe"),  QStringLiteral("Cuma"),      QStringLiteral("Cumartesi"),
                               QStringLiteral("Pazar")};
    return l;
}

const QStringList& adlar() {
    static const QStringList l{QStringLiteral("Pazartesi"), QStringLiteral("Salı"),      QStringLiteral("Çarşamba"),
                               QStringLiteral("Perşembe"),  QStringLiteral("Cuma"),      QStringLiteral("Cumartesi"),
                               QStringLiteral("Pazar")};
    return l;
}

// Day 3 gives index 2, "Carsamba". 0, 8 or a negative number gives an empty string rather than an
// out-of-range at().
QString kolon(int qtGunu) { return qtGunu >= 1 && qtGunu <= 7 ? kolonlar().at(qtGunu - 1) : QString(); }
QString ad(int qtGunu) { return qtGunu >= 1 && qtGunu <= 7 ? adlar().at(qtGunu - 1) : QString(); }

} // namespace HaftaGunleri
