#pragma once
#include <QStringList>

class QWidget;

// Warden's window program: one instance per desktop user, program folder and title "Norvasta
// Rovere Zavidad" (a second start brings the running window forward and exits), then the main
// window and its login.
namespace WardenGui {
int run(const QStringList& args);
// The name of the single-instance channel of this desktop user and program folder.
QString tekKopyaAdi(const QString& programKlasoru);
// Shows what is wrong with the program folder's Ayarlar.ini: false (after an error box) when the
// file cannot serve as settings, true otherwise (after a warning box for each warning).
bool ayarDosyasiniDenetle(QWidget* parent);
} // namespace WardenGui
