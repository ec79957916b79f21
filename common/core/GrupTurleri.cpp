/*
 * Defines the seven group kinds and the two lookups that turn a stored number into one of them.
 */
#include "GrupTurleri.h"

namespace GrupTurleri {

const GrupTuru HesapGrubu{"puantajgruplari", "GrupAdi", "HesapGrupKodu"};
const GrupTuru Sirket{"sirketler", "Adi", "Kurum"};
const GrupTuru Departman{"departmanlar", "Adi", "Departman"};
const GrupTuru Bolum{"bolumler", "Adi", "Bolum"};
const GrupTuru DigerKod1{"digerkod1", "Adi", "AltBolum1"};
const GrupTuru DigerKod2{"digerkod2", "Adi", "AltBolum2"};
const GrupTuru DigerKod3{"digerkod3", "Adi", "AltBolum3"};

// Both lookups return the same seven objects, only in different orders: accessTipi(1) and
// yetkiTipi(7) both give HesapGrubu, and accessTipi(2) and yetkiTipi(1) both give Sirket.
const GrupTuru* accessTipi(int tip) {
    static const GrupTuru* const sira[] = {&HesapGrubu, &Sirket,    &Departman, &Bolum,
                                           &DigerKod1,  &DigerKod2, &DigerKod3};
    // Numbers are one-based; 0, negatives and anything above 7 give nullptr, which callers must
    // check.
    return tip >= 1 && tip <= 7 ? sira[tip - 1] : nullptr;
}

const GrupTuru* yetkiTipi(int tip) {
    static const GrupTuru* const sira[] = {&Sirket,    &Departman, &Bolum,     &DigerKod1,
                                           &DigerKod2, &DigerKod3, &HesapGrubu};
    return tip >= 1 && tip <= 7 ? sira[tip - 1] : nullptr;
}

} // namespace GrupTurleri
