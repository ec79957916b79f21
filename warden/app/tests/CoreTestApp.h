#pragma once
#include <QCoreApplication>

// The core tests need an application object for the SQL driver; one per process.
inline void ensureCoreApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char n[] = "warden_app_core_test";
    static char* argv[] = {n, nullptr};
    new QCoreApplication(argc, argv);
}
