#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// Clock values of the attendance computation are whole minutes; a value on the day after the
// window's first day carries 1440 more.
namespace RaporSaat {

constexpr int Eksik = -10000;   // a pass time that is NULL or not a time

// A TIME column as minutes (seconds dropped); NULL reads as 0.
int dakika(const QVariant& zaman);
// A pass time text ("08:20:00") as minutes; NULL, empty or not numeric gives Eksik.
int gecisDakikasi(const QVariant& zaman);
// A TIME column as seconds, -1 for NULL: the statements compare times to the second.
int saniye(const QVariant& zaman);
// Minutes as "HH:MM:SS" of the value modulo 1440 (1500 -> "01:00:00").
QString metin(int dakika);
QString tarih(const QDate& d);   // YYYY-MM-DD

} // namespace RaporSaat
