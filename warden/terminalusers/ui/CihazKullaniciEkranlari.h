#pragma once

// The terminal user records window in the main window's registry (command
// "CihazPersonelKayitlari", opened by the terminal download screen's "Cihaz Personel Kayıtları").
namespace CihazKullaniciEkranlari {
void kaydet();
} // namespace CihazKullaniciEkranlari
