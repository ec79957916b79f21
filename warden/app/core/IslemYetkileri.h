#pragma once
#include <QString>
#include <QStringList>
#include <vector>

struct GirisDurumu;

// The work done inside screens (buttons, editing) and by the batch commands, with the program
// permissions it needs. A button is enabled, and a batch command runs, only when islemIzinli()
// says so: both read this one table, so a batch command can never do more than its button.
namespace Islem {
inline constexpr const char* BilgileriCihazdanAl = "BilgileriCihazdanAl";       // download windows
inline constexpr const char* BilgileriProgramaAktar = "BilgileriProgramaAktar"; // processing
inline constexpr const char* ZamanlanmisTransfer = "ZamanlanmisTransfer";       // download + processing
inline constexpr const char* CihazTanimlari = "CihazTanimlari";   // terminal page: add, edit, delete, erase
inline constexpr const char* TarihSaatAyarla = "TarihSaatAyarla"; // terminal page: clock
inline constexpr const char* CihazPersonelKayitlari = "CihazPersonelKayitlari"; // terminal users
inline constexpr const char* YedekAl = "YedekAl";
inline constexpr const char* YedektenGeriYukle = "YedektenGeriYukle";
inline constexpr const char* ZamanlanmisGorevAyarlari = "ZamanlanmisGorevAyarlari"; // mail, times, rows, test mail
inline constexpr const char* Iceridekiler = "Iceridekiler";   // the muster list
inline constexpr const char* Serbest = "Serbest"; // open to every logged-in user
} // namespace Islem

struct IslemYetkisi {
    const char* islem;                // Islem:: key
    const char* ad;                   // what the user sees: the button or screen caption
    const char* ekran;                // the main-window command of the screen it sits in ("" none)
    std::vector<const char*> bayraklar; // further program permissions, every one must allow
    QStringList komutlar;             // batch commands doing this work: "backup", "clock", "transfer run"
};

const std::vector<IslemYetkisi>& islemYetkileri();
const IslemYetkisi* islemYetkisi(const QString& islem);

// The screen's command allows and every flag of the row allows; an unknown action never does.
bool islemIzinli(const GirisDurumu& giris, const QString& islem);

// The row of a batch command line (command word and its arguments): "transfer run" before
// "transfer"; nullptr when the command is in no row.
const IslemYetkisi* komutunIslemi(const QString& komut, const QStringList& args);

// One line for a refused action: "Bu işlem için yetkiniz yok: Yedek Al (Yedek Alma)."
QString islemReddi(const GirisDurumu& giris, const IslemYetkisi& y);
