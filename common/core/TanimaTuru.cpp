/*
 * Holds the label of each identification kind in one static list built on first use; etiket
 * searches it in order and gives an empty string for a number not listed.
 */
#include "TanimaTuru.h"

namespace TanimaTuru {

const QList<QPair<int, QString>>& etiketler() {
    static const QList<QPair<int, QString>> l{{Sifre, QStringLiteral("Şifre")},
                                              {Parmak, QStringLiteral("Parmak izi")},
                                              {Kart, QStringLiteral("Kart")},
                                              {Yuz, QStringLiteral("Yüz")}};
    // The list is a function-local static, so the returned reference stays valid for the life of
    // the program.
    return l;
}

QString etiket(int tur) {
    for (const auto& e : etiketler())
        if (e.first == tur) return e.second;
    return {};
}

} // namespace TanimaTuru
