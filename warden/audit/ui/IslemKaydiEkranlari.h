#pragma once

// Registers "İşlem Kayıtları" (IslemKayitlariAC) with the main window, and the same screen for one
// person (opened from the personnel screen's context menu).
namespace IslemKaydiEkranlari {
void kaydet();
}
