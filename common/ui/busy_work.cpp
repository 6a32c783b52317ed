#include "ui/busy_work.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <thread>

namespace {

// How many holds a window has, and whether it was enabled before the first.
constexpr const char* depth_property = "staff_busy_depth";
constexpr const char* was_enabled_property = "staff_busy_was_enabled";

void take(QWidget* window) {
    const int depth = window->property(depth_property).toInt();
    if (depth == 0) {
        window->setProperty(was_enabled_property, window->isEnabled());
        window->setEnabled(false);
        window->setCursor(Qt::WaitCursor);
    }
    window->setProperty(depth_property, depth + 1);
}

void give_back(QWidget* window) {
    const int depth = window->property(depth_property).toInt() - 1;
    window->setProperty(depth_property, depth < 0 ? 0 : depth);
    if (depth > 0)
        return;
    window->unsetCursor();
    window->setEnabled(window->property(was_enabled_property).toBool());
}

}  // namespace

busy_hold hold_busy(QWidget* window) {
    if (!window)
        return nullptr;
    take(window);
    QPointer<QWidget> guarded(window);
    return busy_hold(window, [guarded](void*) {
        // The last hold may go on the worker's thread (a continuation dropped there).
        auto release = [guarded] {
            if (guarded)
                give_back(guarded);
        };
        if (is_gui_thread())
            release();
        else if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, release, Qt::QueuedConnection);
    });
}

void run_while_busy(QWidget* window, const std::function<void()>& work) {
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    const bool was_enabled = window && window->isEnabled();
    if (window)
        window->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();  // for the caller, once the window is back
        }
        // Queued: it runs once the loop below handles events, never before it started.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    QApplication::restoreOverrideCursor();
    if (window)
        window->setEnabled(was_enabled);
    if (failure)
        std::rethrow_exception(failure);
}
