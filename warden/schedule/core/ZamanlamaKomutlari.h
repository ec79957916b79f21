#pragma once
#include "ZamanlanmisGorevler.h"

// Batch commands of the scheduled tasks (login required):
//   schedule --once      one timer pass now; prints what fired
//   schedule --daemon    the timer without windows until SIGTERM/SIGINT, a line per transfer or delivery
//   mail-test ID         the "Test Maili Gönder" delivery of that row
#include <QString>

namespace ZamanlamaKomutlari {
// Also makes the report window's "E-Posta Gönder" send through the mail client.
void kaydet();
// One message with the mail settings of OtoMail.ini; false with *hata when it was not sent.
bool tekMesajGonder(const QString& adres, const QString& konu, const QString& html, QString* hata);
} // namespace ZamanlamaKomutlari
