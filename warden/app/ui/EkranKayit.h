#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The screens the main window opens, by command name (PersonelAC, AccessCihazAC, GrupYetkiFormAC,
// AC_Ziyaretci, RaporAC, TransferAC, AC_OtomatikIslemler, YedeklemeAC, ... see Komutlar.h).
//
// Each subsystem registers its screens in one function of its own ui library, for example
//     void WardenAccess::ekranlariKaydet() {
//         EkranKaydet("AccessCihazAC", [](QWidget* parent) { TAccessCihazForm f(parent); f.exec(); });
//     }
// and warden/main.cpp calls that function when the subsystem's ui target is built. The main
// window checks the command's permission flag before calling the opener, so an opener only
// opens its screen (modally). A command without a registered screen shows a short notice that
// the screen is not available in this build. Registering a command again replaces the opener.
// Some screens are reached by two commands and are registered under both: the personnel screen
// (PersonelAC, AC_PersonelAC), the door group screen (AC_KapiForm, CihazTanimAC). The hidden
// "Excelden Al" button runs AC_OtomatikIslemler; the menu's "Veritabanı Yedekleme" is YedeklemeAC.
// Plugging in: warden/CMakeLists.txt links the subsystem's ui target when it exists and defines
// a flag (e.g. WARDEN_HAS_ACCESS_UI); warden/main.cpp calls the registration function under that
// flag before WardenGui::run().
// A screen that is opened from inside another screen rather than from the main window names
// that screen's command as `acanEkran` (the terminal users from the download screen).
using EkranAcici = std::function<void(QWidget* parent)>;
void EkranKaydet(const QString& komut, EkranAcici ac, const QString& acanEkran = {});
bool EkranKayitli(const QString& komut);
// Every command with a registered screen, and the screen that opens one ("" for the main window).
QStringList kayitliEkranlar();
QString ekraniAcan(const QString& komut);
// Opens the registered screen; false (and the notice) when none is registered.
bool EkranAc(const QString& komut, QWidget* parent);

// Screens opened for one person from another screen (a person's audit history from the
// personnel screen's context menu). The opener checks its own permission.
using KisiEkraniAcici = std::function<void(QWidget* parent, int personelId)>;
void KisiEkraniKaydet(const QString& komut, KisiEkraniAcici ac);
bool KisiEkraniKayitli(const QString& komut);
bool KisiEkraniAc(const QString& komut, QWidget* parent, int personelId);

// Work that another subsystem wants done after every successful login (for example starting
// the automatic backup timer). Called in registration order.
void GirisSonrasiKaydet(std::function<void(QWidget* anaForm)> is);
void GirisSonrasiCalistir(QWidget* anaForm);

// Work done each time the main window is activated (for example enabling the scheduled tasks timer).
void AktiflesinceKaydet(std::function<void(QWidget* anaForm)> is);
void AktiflesinceCalistir(QWidget* anaForm);

// The notice of a command whose screen is not built.
extern const char* const EkranYokMetni;
// The one notice of a screen asked for while there is no database connection (a cancelled
// user switch): instead of the data layer's errors, one box per screen.
extern const char* const BaglantiYokMetni;
