#pragma once
#include <QDateTime>
#include <QString>

class CardTerminal;
struct Cihaz;

// Maintenance of one terminal from the "Cihaz Ayarları" page and the batch commands. Each
// connects first (closing any open link) and returns false when the terminal cannot be reached.
namespace CihazIslemleri {

bool baglantiTest(CardTerminal& t, const Cihaz& c);
// Takes every user's privilege away (ChangePrivilege to 0 for each entry of the user list).
bool yetkilileriSil(CardTerminal& t, const Cihaz& c);
// Erases the terminal's stored records; false also when the terminal did not erase them.
bool yedekleriSil(CardTerminal& t, const Cihaz& c);

} // namespace CihazIslemleri
