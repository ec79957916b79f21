/*
 * Computes the retry delay from the number of failures in a row.
 */
#include "GeriCekilme.h"

#include <algorithm>

namespace GeriCekilme {
int dakika(int ardisikHata) {
    if (ardisikHata < 1) return 0;
    // The early return keeps the shift small; 7 failures give 64, cut to 60.
    if (ardisikHata > 7) return AzamiDakika;
    return std::min(AzamiDakika, 1 << (ardisikHata - 1));
}

// Example: the third failure at 10:00 gives 10:04.
QDateTime sonrakiDeneme(const QDateTime& an, int ardisikHata) { return an.addSecs(60 * dakika(ardisikHata)); }
} // namespace GeriCekilme
