#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Identification kind of a pass (GecisTip, GecisTipi): 0 password, 1 fingerprint, 2 card, 3 face.
namespace TanimaTuru {
constexpr int Sifre = 0;
constexpr int Parmak = 1;
constexpr int Kart = 2;
constexpr int Yuz = 3;
const QList<QPair<int, QString>>& etiketler();   // 0 "Şifre", 1 "Parmak izi", 2 "Kart", 3 "Yüz"
QString etiket(int tur);                         // "" for other values
} // namespace TanimaTuru
