#pragma once
#include "CardTerminal.h"
#include "KartCihazAktarimi.h"

#include <memory>

class Db;
class IsKilidi;

// A card and fingerprint terminal of access_cihazlar, by its number, connected.
namespace CihazBaglantisi {
// The row with CihazNo = no; false (and *hata) when there is none.
bool cihazBul(const Db& db, int no, KartCihazi* cihaz, QString* hata);
// The terminal object of the row's protocol; nullptr for a value that names no protocol.
std::unique_ptr<CardTerminal> yeniCihaz(const KartCihazi& cihaz);
inline const char* const BaglantiYok = "Cihaza Bağlantı Kurulamadı!";
// The terminal's claim for a user-list operation (one worker per terminal, IsKilidi.h), held by
// *kilit until it goes; "" when taken, otherwise what to tell the user (who holds it).
QString isAl(const Db& db, const KartCihazi& cihaz, std::unique_ptr<IsKilidi>* kilit);
} // namespace CihazBaglantisi
