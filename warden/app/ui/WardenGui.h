#pragma once
#include <QStringList>

// Warden's window program: single instance by the title "Norvasta Rovere Zavidad" (a second
// start brings the running window forward and exits), then the main window and its login.
namespace WardenGui {
int run(const QStringList& args);
// The name of the single-instance channel of this desktop user.
QString tekKopyaAdi();
}
