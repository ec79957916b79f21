#pragma once

// What the shipped warden program plugs in: the batch commands of every subsystem built, and the
// screens of every subsystem whose windows are built. warden/main.cpp calls these, and the tests
// of the registry call the same functions, so a screen or command left out fails a test.
namespace WardenKayitlari {
// The batch login, its permission check and every subsystem's batch commands; before the first
// look at the command list.
void komutlariKaydet();
// What must be set up before the QApplication exists (the report viewer's browser engine).
void uygulamadanOnce();
// Every subsystem's screens in the main window's registry; after the QApplication exists.
// Without the window program built it does nothing.
void ekranlariKaydet();
} // namespace WardenKayitlari
