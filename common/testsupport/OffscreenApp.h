#pragma once
#include "CoreApp.h"

#include <QApplication>

// The QApplication of a widget test process, on the offscreen platform. Header-only so that
// Core-only tests never pull in the widget library.
inline void ensureOffscreenApp() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ensureTestApp<QApplication>();
}
