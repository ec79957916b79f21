#pragma once
#include <QCoreApplication>

// The one application object of a non-widget test process (SQL driver, queued signals,
// QProcess). Only the first call creates it.
inline void ensureCoreApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "suite-test";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}
