#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Direction of a pass in every pass table (GirisCikisDurum, GCDurum): 1 entry, 2 exit.
namespace GecisYonu {
constexpr int Giris = 1;
constexpr int Cikis = 2;
const QList<QPair<int, QString>>& etiketler();   // 1 "Giriş", 2 "Çıkış"
QString etiket(int yon);                         // "" for other values
} // namespace GecisYonu
