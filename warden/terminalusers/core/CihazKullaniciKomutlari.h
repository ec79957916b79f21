#pragma once

// Batch commands of the terminal users and clocks (login required):
//   terminal-users get NO                         terminal NO's users into cihaz_personel_tampon
//   terminal-users send NO [--persons "('11','12')"]   the ticked copy rows (or those persons') to NO
//   clock NO [--set]                              the terminal's time and its difference to this computer
namespace CihazKullaniciKomutlari {
void kaydet();
} // namespace CihazKullaniciKomutlari
