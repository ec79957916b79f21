#pragma once
#include "GecisKarari.h"

#include <QString>

class GatekeeperServis;

// One stdout line per decision: date, time, terminal, card, name and result label, separated
// by tabs. A code without a label of its own is shown as "Kod N".
QString KararSatiri(const GecisSonucu& sonuc);

// Runs the service without windows until SIGTERM or SIGINT, which start the orderly shutdown
// (no question). Returns 0 once every channel has finished. Call with a QCoreApplication
// running on this thread, after GatekeeperServis::baslat().
int HeadlessCalistir(GatekeeperServis& servis);

// Catches SIGTERM and SIGINT from now on (call at the very start, so that a signal during the
// start-up is not fatal); one that comes before SinyalleKapat waits for it.
bool SinyalleriYakala();
// SIGTERM and SIGINT start the service's orderly shutdown (no question), in either mode.
bool SinyalleKapat(GatekeeperServis& servis);
