#pragma once
// A QCoreApplication for the whole test binary (queued signals, QProcess, sockets).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "terminals-test";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }
};

inline const auto* const g_qtAppEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

// Processes events until done() or the bound passes; returns done().
inline bool processEventsUntil(const std::function<bool()>& done, int boundMs = 5000)
{
    QDeadlineTimer deadline(boundMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}
