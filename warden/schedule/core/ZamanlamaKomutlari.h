#pragma once
#include "ZamanlanmisGorevler.h"

// Batch commands of the scheduled tasks (login required):
//   schedule --once      one timer pass now; prints what fired
//   schedule --daemon    the timer without windows until SIGTERM/SIGINT, a line per transfer or delivery
//   mail-test ID         the "Test Maili Gönder" delivery of that row
namespace ZamanlamaKomutlari {
void kaydet();
} // namespace ZamanlamaKomutlari
