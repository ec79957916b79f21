#pragma once

// Registers the screens of the users, login and main window subsystem (the six definition
// screens and the users screen) with the main window's registry. Safe to call more than once.
namespace WardenEkranlari {
void kaydet();
}
