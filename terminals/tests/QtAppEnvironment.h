#pragma once
// A QCoreApplication for the whole test binary (queued signals, QProcess, sockets).
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "WaitUntil.h"

class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "terminals-test";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }
};

inline const auto* const g_qtAppEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
