#include "ui/busy_work.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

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
