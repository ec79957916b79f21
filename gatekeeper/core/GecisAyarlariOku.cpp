#include "GecisAyarlariOku.h"

#include "core/Ayarlar.h"

GecisAyarlari GecisAyarlariOku(AyarDosyasi& d) {
    GecisAyarlari a;
    a.Izinsizleri_Kaydet = d.metin(Ayar::Izinsizleri_Kaydet);
    a.Izinli_sesi = d.sayi(Ayar::Izinli_sesi);
    a.Izinsiz_sesi = d.sayi(Ayar::Izinsiz_sesi);
    a.Tetik_Suresi = d.sayi(Ayar::Tetik_Suresi);
    a.pespesegecisaraligi = d.sayi(Ayar::pespesegecisaraligi);
    a.OzelIzinYasaklasin = d.sayi(Ayar::OzelIzinYasaklasin);
    a.DolulukKontrol = d.mantik(Ayar::DolulukKontrol);
    a.AccessGrupTipi = d.sayi(Ayar::AccessGrupTipi);
    a.Cikislar = cikislar(d);
    const AyarTanimi* kodlar[8] = {&Ayar::Sifreyle_Gecis,  &Ayar::Parmakla_Gecis,  &Ayar::Kartla_Gecis,
                                   &Ayar::Yuzle_Gecis,     &Ayar::Sifreyle_Gecis2, &Ayar::Parmakla_Gecis2,
                                   &Ayar::Kartla_Gecis2,   &Ayar::Yuzle_Gecis2};
    for (int i = 0; i < 8; ++i) a.DogrulamaKodlari[i] = d.sayi(*kodlar[i]);
    return a;
}
