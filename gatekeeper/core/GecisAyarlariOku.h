#pragma once
#include "GecisAyarlari.h"

class AyarDosyasi;

// Fills the decision settings from section RovereZavidad of Ayarlar.ini.
GecisAyarlari GecisAyarlariOku(AyarDosyasi& dosya);
