#pragma once
#include <QDateTime>
#include <QString>

class CardTerminal;
struct Cihaz;

// Maintenance of one terminal from the "Cihaz Ayarları" page and the batch commands. Each
// connects first (closing any open link) and returns false when the terminal cannot be reached.
namespace CihazIslemleri {

// How a maintenance operation ended: done, not connected, or connected but the terminal did not do
// all of it (it refused, stopped answering, or did not hand out its whole user list).
enum class IslemSonucu { Tamam, Baglanamadi, Yarim };

bool baglantiTest(CardTerminal& t, const Cihaz& c);
// Takes every user's privilege away (ChangePrivilege to 0 for each entry of the user list).
IslemSonucu yetkilileriSil(CardTerminal& t, const Cihaz& c);
// Erases the terminal's stored records.
IslemSonucu yedekleriSil(CardTerminal& t, const Cihaz& c);


} // namespace CihazIslemleri
