#pragma once
#include <QCoreApplication>

// The one application object of a test process; only the first call creates it.
template <class App> inline void ensureTestApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "suite-test";
    static char* argv[] = {name, nullptr};
    new App(argc, argv);
}

// For non-widget tests (SQL driver, queued signals, QProcess).
inline void ensureCoreApp() { ensureTestApp<QCoreApplication>(); }
