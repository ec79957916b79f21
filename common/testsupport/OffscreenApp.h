#pragma once
#include <QApplication>

// The one QApplication of a widget test process, on the offscreen platform. Safe to call from
// every test; only the first call creates it. Header-only so that Core-only tests never pull in
// the widget library.
inline void ensureOffscreenApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "suite-widget-test";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}
