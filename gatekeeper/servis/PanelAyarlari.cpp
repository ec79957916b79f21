/*
 * Builds a PanelAyarlari from the settings file. It reads the pass settings through
 * GecisAyarlariOku, the event handler's settings, and the panel's own switches and sizes, each
 * with d.sayi or d.mantik.
 */
#include "PanelAyarlari.h"

#include "GecisAyarlariOku.h"
#include "core/Ayarlar.h"

// Values are taken as read, with no range check here. For example, a kartNoUzunluk of 0 leaves
// card numbers unpadded (SayiMetni).
PanelAyarlari PanelAyarlariOku(AyarDosyasi& d) {
    PanelAyarlari a;
    a.gecis = GecisAyarlariOku(d);
    a.olay.zamanKaynak = d.sayi(Ayar::ZamanKaynak);
    a.olay.zamanSaniye = d.sayi(Ayar::ZamanSaniye);
    a.olay.pespeseGecisCihaz = d.sayi(Ayar::PespeseGecisCihaz);
    a.olay.kartNoUzunluk = d.sayi(Ayar::Rovere_KartNoUzunluk);
    a.cihazlariKapat = d.mantik(Ayar::CihazlariKapat);
    a.hareketSilLimit = d.sayi(Ayar::HareketSilLimit);
    a.hareketSilSayi = d.sayi(Ayar::HareketSilSayi);
    a.elleKapiAc = d.mantik(Ayar::ElleKapiAc);
    a.tabloTazele = d.mantik(Ayar::TabloTazele);
    a.cevrimdisiKarar = d.mantik(Ayar::CevrimdisiKarar);
    a.cevrimdisiAzamiSaat = d.sayi(Ayar::CevrimdisiAzamiSaat);
    a.formGenislik = d.sayi(Ayar::FormGenislik);
    a.formYukseklik = d.sayi(Ayar::FormYukseklik);
    return a;
}
