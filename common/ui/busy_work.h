#pragma once
// Work that may wait on the database or the network, started from a window: it runs on a
// thread of its own while the window shows that it is busy (disabled, a wait cursor) and
// the GUI thread goes on handling events, so the window keeps repainting and cannot be
// pressed twice.

#include <functional>

class QWidget;

// Returns once `work` has returned. Without an application object the work runs at once.
// What `work` throws is thrown again here, on the calling thread, never in the worker.
void run_while_busy(QWidget* window, const std::function<void()>& work);
