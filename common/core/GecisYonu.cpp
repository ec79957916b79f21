/*
 * Gives the display label of a pass direction, 1 entry and 2 exit.
 */
#include "GecisYonu.h"

namespace GecisYonu {

const QList<QPair<int, QString>>& etiketler() {
    static const QList<QPair<int, QString>> l{{Giris, QStringLiteral("Giriş")}, {Cikis, QStringLiteral("Çıkış")}};
    return l;
}

QString etiket(int yon) {
    // A linear search of the two labels; any other value gives an empty string.
    for (const auto& e : etiketler())
        if (e.first == yon) return e.second;
    return {};
}

} // namespace GecisYonu
