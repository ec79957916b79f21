#pragma once
#include <QString>
#include <QStringList>

class QApplication;

// Turkish look of every program: Qt's own texts (dialog buttons "Tamam", "İptal", "Evet") from
// qtbase_tr, the tr_TR locale for numbers and dates, and the Turkish sort order for lists that
// the program sorts itself (İ, Ş, Ç, Ö, Ü, Ğ in their places).
namespace TurkceArayuz {

// Call once right after the QApplication exists. False when the translations are not installed
// (the program goes on with Qt's English button texts).
bool kur(QApplication& app);

// True when a sorts before b in Turkish order (case-insensitive first, then by case).
bool once(const QString& a, const QString& b);
// Sorts the list in place in Turkish order.
void sirala(QStringList& liste);

} // namespace TurkceArayuz
