#include "PanelAyarlari.h"

#include "GecisAyarlariOku.h"
#include "core/Ayarlar.h"

PanelAyarlari PanelAyarlariOku(AyarDosyasi& d) {
    PanelAyarlari a;
    a.gecis = GecisAyarlariOku(d);
    a.olay.ZamanKaynak = d.sayi(Ayar::ZamanKaynak);
    a.olay.ZamanSaniye = d.sayi(Ayar::ZamanSaniye);
    a.olay.PespeseGecisCihaz = d.sayi(Ayar::PespeseGecisCihaz);
    a.olay.KartNoUzunluk = d.sayi(Ayar::Rovere_KartNoUzunluk);
    a.CihazlariKapat = d.mantik(Ayar::CihazlariKapat);
    a.HareketSilLimit = d.sayi(Ayar::HareketSilLimit);
    a.HareketSilSayi = d.sayi(Ayar::HareketSilSayi);
    a.ElleKapiAc = d.mantik(Ayar::ElleKapiAc);
    a.TabloTazele = d.mantik(Ayar::TabloTazele);
    a.FormGenislik = d.sayi(Ayar::FormGenislik);
    a.FormYukseklik = d.sayi(Ayar::FormYukseklik);
    return a;
}
