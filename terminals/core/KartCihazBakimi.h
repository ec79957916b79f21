#pragma once

class CardTerminal;

// Maintenance of a connected card and fingerprint terminal, the same in Warden and Harvester
// ("Yetkilileri Sil", the log erasure). The link must be open; the caller closes it. Both report
// whether the terminal did all of it, so a refusal is never announced as done.
namespace KartCihazBakimi {

// SetTerminalActive 0, every entry of the user list to privilege 0, SetTerminalActive 1. False when
// the terminal did not hand out its whole list or refused a change (some users keep their rights).
bool yetkileriKaldir(CardTerminal& t, int m);
// SetTerminalActive 0, EraseLogs, SetTerminalActive 1; false when the terminal did not erase.
bool kayitlariSil(CardTerminal& t, int m);

inline constexpr const char* YetkilerYarim =
    "Bağlantı kuruldu, ancak yetkilerin tamamı kaldırılamadı: cihaz personel listesini tam vermedi ya da bir "
    "değişikliği reddetti. İşlemi tekrarlayın.";
inline constexpr const char* Silinmedi = "Bağlantı kuruldu, ancak cihaz hareket kayıtlarını silmedi.";

} // namespace KartCihazBakimi
