#include "ui/busy_work.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>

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
    std::thread worker([&] {
        work();
        // Queued: it runs once the loop below handles events, never before it started.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    QApplication::restoreOverrideCursor();
    if (window)
        window->setEnabled(was_enabled);
}
