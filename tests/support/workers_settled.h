#pragma once
// Waiting for the background work a test started. A worker posts its result to the GUI
// thread before it stops counting as running, so "no worker runs" alone does not mean the
// window has its result yet: the posted calls are delivered here as well. A delivered call
// may start new work; the wait goes on until nothing runs after the delivery. `staying`
// counts the workers that run as long as their window does (the console's message poller).

#include "test_patience.h"

#include "platform/workers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <cstddef>

inline bool workers_settled(std::size_t staying = 0, int timeout_ms = patience_ms) {
    QDeadlineTimer deadline(timeout_ms);
    for (;;) {
        if (!QTest::qWaitFor([&] { return running_worker_count() <= staying; }, int(deadline.remainingTime())))
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (running_worker_count() <= staying)
            return true;
        if (deadline.hasExpired())
            return false;
    }
}
