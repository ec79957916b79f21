#pragma once
#include "GecisAyarlari.h"
#include "OlayIsleyici.h"

class AyarDosyasi;

// Everything the panel reads from section RovereZavidad at start: the decision's settings,
// the event handler's, and the panel's own.
struct PanelAyarlari {
    GecisAyarlari gecis;
    OlayAyarlari olay;
    bool CihazlariKapat = false;
    int HareketSilLimit = 500;
    int HareketSilSayi = 100;
    bool ElleKapiAc = false;
    bool TabloTazele = true;
    int FormGenislik = 791;
    int FormYukseklik = 500;
};

PanelAyarlari PanelAyarlariOku(AyarDosyasi& dosya);
