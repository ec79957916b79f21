#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Result codes of the access decision (Mesaj of the pass tables, DurumMesaj of the log lines)
// with the label every program shows for them, in code order. 1, 3-6, 9, 11 and 15-16 carry the
// decision's own labels; 12-14 (11 + identification index: that kind of identification is not
// allowed, or there is no authorization) are labelled by the kind; 2 and 10 are known to the
// grids but never written by the decision. A code not in the list shows no text.
namespace SonucKodlari {
const QList<QPair<int, QString>>& etiketler();
QString etiket(int kod);   // "" for a code without a label
} // namespace SonucKodlari
