#pragma once
#include <QDateTime>

// How long to wait before trying again a job that keeps failing (a mail recipient, the automatic
// backup): 1, 2, 4, 8, 16, 32 minutes after the 1st to 6th failure in a row, then 60 minutes.
namespace GeriCekilme {
constexpr int AzamiDakika = 60;

int dakika(int ardisikHata);
// The time of the next try after the failure at `an`.
QDateTime sonrakiDeneme(const QDateTime& an, int ardisikHata);
} // namespace GeriCekilme
