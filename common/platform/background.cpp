#include "platform/background.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <exception>

QThreadPool& background_pool() {
    // Never destroyed: the exit stops the work through the worker registry, and a pool torn
    // down with the program's statics would wait for threads that are already gone.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(64);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

void report_escaped_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        qCWarning(log_platform, "background work ended by an exception: %s", e.what());
    } catch (...) {
        qCWarning(log_platform, "background work ended by an unknown exception");
    }
}
