#include "ui/busy_work.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>

#include <exception>
#include <thread>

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
