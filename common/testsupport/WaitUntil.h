#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

// The one way a test waits for something the event loop brings (a queued signal, a socket
// reply, a timer): the loop runs undisturbed and a short timer wakes it to look again. True as
// soon as the condition holds; false when it still does not after timeoutMs.
//
//   ASSERT_TRUE(waitUntil([&] { return decisions.size() == 2; }));
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000) {
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.start(10);
    while (!condition()) {
        if (deadline.hasExpired()) return condition();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
