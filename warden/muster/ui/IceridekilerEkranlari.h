#pragma once

// Registers "İçeridekiler" (IceridekilerAC) with the main window.
namespace IceridekilerEkranlari {
void kaydet();
}
