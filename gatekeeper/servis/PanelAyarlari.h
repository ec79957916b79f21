#pragma once
#include "GecisAyarlari.h"
#include "OlayIsleyici.h"

class AyarDosyasi;

// Everything the panel reads from section RovereZavidad at start: the decision's settings,
// the event handler's, and the panel's own.
struct PanelAyarlari {
    GecisAyarlari gecis;
    OlayAyarlari olay;
    bool cihazlariKapat = false;
    int hareketSilLimit = 500;
    int hareketSilSayi = 100;
    bool elleKapiAc = false;
    bool tabloTazele = true;
    bool cevrimdisiKarar = false;   // decide from the snapshot while the database is lost
    int cevrimdisiAzamiSaat = 8;    // hours a snapshot may serve
    int formGenislik = 791;
    int formYukseklik = 500;
};

PanelAyarlari PanelAyarlariOku(AyarDosyasi& dosya);
