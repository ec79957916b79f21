#pragma once
#include "CardTerminal.h"
#include "KartCihazAktarimi.h"

#include <memory>

class Db;

// A card and fingerprint terminal of access_cihazlar, by its number, connected.
namespace CihazBaglantisi {
// The row with CihazNo = no; false (and *hata) when there is none.
bool cihazBul(const Db& db, int no, KartCihazi* cihaz, QString* hata);
// The terminal object of the row's protocol; nullptr for a value that names no protocol.
std::unique_ptr<CardTerminal> yeniCihaz(const KartCihazi& cihaz);
inline const char* const BaglantiYok = "Cihaza Bağlantı Kurulamadı!";
} // namespace CihazBaglantisi
