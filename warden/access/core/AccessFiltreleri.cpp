#include "AccessFiltreleri.h"

namespace {
FiltreKosulu kosul(const char* alan, FiltreKosulu::Islem islem, const QString& deger) {
    return FiltreKosulu{QString::fromLatin1(alan), islem, deger};
}

FiltreGrubu icerenler(std::initializer_list<const char*> alanlar, const QString& metin) {
    FiltreGrubu g;
    for (const char* a : alanlar) g << kosul(a, FiltreKosulu::Benzer, QLatin1Char('%') + metin + QLatin1Char('%'));
    return g;
}

QString gunMetni(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

GridFiltresi PersonelFiltresi(const QString& aramaMetni, bool ayrilanlariGizle, const QDate& bugun) {
    GridFiltresi f;
    const bool ara = !aramaMetni.trimmed().isEmpty();
    if (!ara && !ayrilanlariGizle) return f;
    f.etkin = true;
    if (ayrilanlariGizle)
        f.gruplar << FiltreGrubu{kosul("CikisTarihi", FiltreKosulu::BuyukEsit, gunMetni(bugun)),
                                 kosul("CikisTarihi", FiltreKosulu::Esit, QString())};
    if (ara) f.gruplar << icerenler({"KartNo", "Adi", "Soyadi"}, aramaMetni);
    return f;
}

TarihAraligi ZiyaretTarihAraligi(int tarihSecimi, const QDate& bugun) {
    switch (tarihSecimi) {
    case 0: return {bugun, bugun};
    case 1: return {bugun.addDays(-6), bugun};
    case 2: return {bugun.addMonths(-1).addDays(1), bugun};   // addMonths keeps to the month's last day
    case 3: return {bugun.addYears(-1).addDays(1), bugun};    // 29 February: 28 February + 1 = 1 March
    default: return {};
    }
}

GridFiltresi ZiyaretPaneliFiltresi(int durumSecimi, const TarihAraligi& aralik) {
    GridFiltresi f;
    switch (durumSecimi) {
    case 1: f.gruplar << FiltreGrubu{kosul("CikisDurum", FiltreKosulu::Benzer, QStringLiteral("0"))}; break;
    case 2: f.gruplar << FiltreGrubu{kosul("CikisDurum", FiltreKosulu::Benzer, QStringLiteral("1"))}; break;
    case 3:
        f.gruplar << FiltreGrubu{kosul("KartIade", FiltreKosulu::Benzer, QStringLiteral("0"))}
                  << FiltreGrubu{kosul("CikisDurum", FiltreKosulu::Benzer, QStringLiteral("1"))};
        break;
    default: break;
    }
    if (aralik.gecerli())
        f.gruplar << FiltreGrubu{kosul("BaslaGun", FiltreKosulu::BuyukEsit, gunMetni(aralik.ilk))}
                  << FiltreGrubu{kosul("BaslaGun", FiltreKosulu::KucukEsit, gunMetni(aralik.son))};
    f.etkin = !f.gruplar.isEmpty();
    return f;
}

GridFiltresi KartSecimFiltresi(const QString& aramaMetni, const QString& hatirlananKart) {
    GridFiltresi f;
    f.etkin = true;
    f.gruplar << FiltreGrubu{kosul("KartNo", FiltreKosulu::Benzer, aramaMetni + QLatin1Char('%')),
                             kosul("id", FiltreKosulu::Benzer, aramaMetni + QLatin1Char('%'))}
              << FiltreGrubu{kosul("KartNo", FiltreKosulu::Esit, hatirlananKart),
                             kosul("Durum", FiltreKosulu::Esit, QStringLiteral("0"))};
    return f;
}

GridFiltresi ZiyaretHareketAramaFiltresi(const QString& aramaMetni) {
    GridFiltresi f;
    if (aramaMetni.isEmpty()) return f;
    f.etkin = true;
    f.gruplar << icerenler({"ZiyaretciAdi", "KimlikNo", "PlakaNo"}, aramaMetni);
    return f;
}
