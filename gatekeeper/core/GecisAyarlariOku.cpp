/*
 * Reads the access-decision settings from the settings file into one GecisAyarlari value: texts,
 * numbers and flags by their setting definitions, the exit codes through cikislar, and eight
 * verification-method codes.
 */
#include "GecisAyarlariOku.h"

#include "core/Ayarlar.h"

GecisAyarlari GecisAyarlariOku(AyarDosyasi& d) {
    GecisAyarlari a;
    a.izinsizleriKaydetMetni = d.metin(Ayar::Izinsizleri_Kaydet);
    a.izinliSesi = d.sayi(Ayar::Izinli_sesi);
    a.izinsizSesi = d.sayi(Ayar::Izinsiz_sesi);
    a.tetikSuresi = d.sayi(Ayar::Tetik_Suresi);
    a.pespeseGecisAraligi = d.sayi(Ayar::pespesegecisaraligi);
    a.ozelIzinYasaklasin = d.sayi(Ayar::OzelIzinYasaklasin);
    a.dolulukKontrol = d.mantik(Ayar::DolulukKontrol);
    a.accessGrupTipi = d.sayi(Ayar::AccessGrupTipi);
    a.cikislar = cikislar(d);
    a.kapiOnceAcilir = d.mantik(Ayar::KapiOnceAcilir);
    // Two sets of four slots, each set ordered password, finger, card, face; tanimaIndeksi turns
    // slot i into index i mod 4, so this order must stay as it is.
    const AyarTanimi* kodlar[8] = {&Ayar::Sifreyle_Gecis,  &Ayar::Parmakla_Gecis,  &Ayar::Kartla_Gecis,
                                   &Ayar::Yuzle_Gecis,     &Ayar::Sifreyle_Gecis2, &Ayar::Parmakla_Gecis2,
                                   &Ayar::Kartla_Gecis2,   &Ayar::Yuzle_Gecis2};
    for (int i = 0; i < 8; ++i) a.dogrulamaKodlari[i] = d.sayi(*kodlar[i]);
    return a;
}
