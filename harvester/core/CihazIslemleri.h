#pragma once
#include <QDateTime>
#include <QString>

class Terminaller;
struct Cihaz;

// Maintenance of one terminal from the "Cihaz Ayarları" page and the batch commands. Each
// connects first (closing any open link) and returns false when the terminal cannot be reached.
namespace CihazIslemleri {

// How a maintenance operation ended: done, not connected, or connected but the terminal did not do
// all of it (it refused, stopped answering, or did not hand out its whole user list).
enum class IslemSonucu { Tamam, Baglanamadi, Yarim };

bool baglantiTest(Terminaller& t, const Cihaz& c);
// Takes every user's privilege away (ChangePrivilege to 0 for each entry of the user list).
IslemSonucu yetkilileriSil(Terminaller& t, const Cihaz& c);
// Erases the terminal's stored records; the terminal's mark in `teslimDosyasi` (TeslimKaydi.h)
// goes with them, so that the records it numbers afresh are all new. *hata when that failed.
IslemSonucu yedekleriSil(Terminaller& t, const Cihaz& c, const QString& teslimDosyasi, QString* hata = nullptr);


} // namespace CihazIslemleri
