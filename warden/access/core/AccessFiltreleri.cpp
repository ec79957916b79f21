/*
 * Builds the in-memory grid filters of the access screens as groups of conditions on field names,
 * with no SQL. Each public function starts from an empty AlanFiltresi, appends AlanKosulGrubu
 * groups built by the local helpers kosul and icerenler, and sets etkin when the filter should
 * apply. Within a group the conditions are alternatives, and every group must hold. Dates become
 * "yyyy-MM-dd" text through gunMetni, so they compare with the grid's date fields as strings. The
 * visitor panel's range comes from ZiyaretTarihAraligi and is passed to ZiyaretPaneliFiltresi.
 */
#include "AccessFiltreleri.h"

namespace {
AlanKosulu kosul(const char* alan, AlanKosulu::Islem islem, const QString& deger) {
    return AlanKosulu{QString::fromLatin1(alan), islem, deger};
}

// Wraps the text in % on both sides, so a field matches when it contains the text anywhere. For
// example, "ali" on KartNo, Adi and Soyadi gives three Benzer conditions with "%ali%" in one
// group, and any one of them is enough.
AlanKosulGrubu icerenler(std::initializer_list<const char*> alanlar, const QString& metin) {
    AlanKosulGrubu g;
    for (const char* a : alanlar) g << kosul(a, AlanKosulu::Benzer, QLatin1Char('%') + metin + QLatin1Char('%'));
    return g;
}

QString gunMetni(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

AlanFiltresi PersonelFiltresi(const QString& aramaMetni, bool ayrilanlariGizle, const QDate& bugun) {
    AlanFiltresi f;
    const bool ara = !aramaMetni.trimmed().isEmpty();
    // With neither a search nor hiding, the filter stays inactive (etkin false), so the grid shows
    // every row.
    if (!ara && !ayrilanlariGizle) return f;
    f.etkin = true;
    // A person stays visible when the exit date is today or later, or when it is empty. Both
    // conditions sit in one group, so either one keeps the row.
    if (ayrilanlariGizle)
        f.gruplar << AlanKosulGrubu{kosul("CikisTarihi", AlanKosulu::BuyukEsit, gunMetni(bugun)),
                                 kosul("CikisTarihi", AlanKosulu::Esit, QString())};
    // Only the emptiness check trims; the search itself uses the text exactly as typed, blanks
    // included.
    if (ara) f.gruplar << icerenler({"KartNo", "Adi", "Soyadi"}, aramaMetni);
    return f;
}

TarihAraligi ZiyaretTarihAraligi(int tarihSecimi, const QDate& bugun) {
    switch (tarihSecimi) {
    case 0: return {bugun, bugun};
    case 1: return {bugun.addDays(-6), bugun};
    case 2: return {bugun.addMonths(-1).addDays(1), bugun};   // addMonths keeps to the month's last day
    case 3: return {bugun.addYears(-1).addDays(1), bugun};    // 29 February: 28 February + 1 = 1 March
    // Choice 4 and any other value give an invalid range, which ZiyaretPaneliFiltresi ignores.
    default: return {};
    }
}

AlanFiltresi ZiyaretPaneliFiltresi(int durumSecimi, const TarihAraligi& aralik) {
    AlanFiltresi f;
    switch (durumSecimi) {
    // CikisDurum is matched with Benzer but with no wildcard around the value.
    case 1: f.gruplar << AlanKosulGrubu{kosul("CikisDurum", AlanKosulu::Benzer, QStringLiteral("0"))}; break;
    case 2: f.gruplar << AlanKosulGrubu{kosul("CikisDurum", AlanKosulu::Benzer, QStringLiteral("1"))}; break;
    // Card not returned means KartIade 0 and the exit done (CikisDurum 1), placed as two groups
    // that must both hold.
    case 3:
        f.gruplar << AlanKosulGrubu{kosul("KartIade", AlanKosulu::Benzer, QStringLiteral("0"))}
                  << AlanKosulGrubu{kosul("CikisDurum", AlanKosulu::Benzer, QStringLiteral("1"))};
        break;
    default: break;
    }
    // Both bounds are inclusive and compared as "yyyy-MM-dd" text against BaslaGun.
    if (aralik.gecerli())
        f.gruplar << AlanKosulGrubu{kosul("BaslaGun", AlanKosulu::BuyukEsit, gunMetni(aralik.ilk))}
                  << AlanKosulGrubu{kosul("BaslaGun", AlanKosulu::KucukEsit, gunMetni(aralik.son))};
    // The filter is active only when a state or a range added a group; state 0 with choice 4
    // leaves the grid unfiltered.
    f.etkin = !f.gruplar.isEmpty();
    return f;
}

AlanFiltresi KartSecimFiltresi(const QString& aramaMetni, const QString& hatirlananKart) {
    AlanFiltresi f;
    f.etkin = true;
    // The first group is a prefix match on number or id, so an empty search matches every card.
    // The second group keeps the remembered card or any card whose Durum is 0.
    f.gruplar << AlanKosulGrubu{kosul("KartNo", AlanKosulu::Benzer, aramaMetni + QLatin1Char('%')),
                             kosul("id", AlanKosulu::Benzer, aramaMetni + QLatin1Char('%'))}
              << AlanKosulGrubu{kosul("KartNo", AlanKosulu::Esit, hatirlananKart),
                             kosul("Durum", AlanKosulu::Esit, QStringLiteral("0"))};
    return f;
}

AlanFiltresi ZiyaretHareketAramaFiltresi(const QString& aramaMetni) {
    AlanFiltresi f;
    f.etkin = true;
    // A non-empty text is searched anywhere in the name, the identity number or the plate,
    // untrimmed.
    if (!aramaMetni.isEmpty()) {
        f.gruplar << icerenler({"ZiyaretciAdi", "KimlikNo", "PlakaNo"}, aramaMetni);
        return f;
    }
    // An erased search still filters, as "%%" always did: a visit whose name, identity number
    // and plate are all empty matches nothing and stays hidden until the screen is opened again.
    AlanKosulGrubu g;
    for (const char* alan : {"ZiyaretciAdi", "KimlikNo", "PlakaNo"})
        g << AlanKosulu{QString::fromLatin1(alan), AlanKosulu::Benzer, QStringLiteral("_%")};
    f.gruplar << g;
    return f;
}
