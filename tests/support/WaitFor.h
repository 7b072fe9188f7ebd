#pragma once
// Runs the event loop until done() holds, and lets already-due events run: the one way tests
// wait for what arrives through the event loop (channel codes, queued deliveries, a process
// that ends). The deadline only keeps a broken test from hanging; no test asserts a time.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

inline bool WaitFor(const std::function<bool()>& done, int safetyMs = 10000) {
    QDeadlineTimer deadline(safetyMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// Lets every event that is already due run, including queued deliveries.
inline void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}
