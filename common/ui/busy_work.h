#pragma once
// Work that may wait on the database or the network, started from a window: it runs off the
// GUI thread while the window shows that it is busy (disabled, a wait cursor) and the GUI
// thread goes on handling events, so the window keeps repainting and cannot be pressed
// twice.

#include "platform/background.h"

#include <QWidget>

#include <memory>
#include <utility>

// Holds `window` busy until the last hold for it is dropped, on whatever thread: the window
// is given back on the GUI thread, enabled again only if it was enabled before.
using busy_hold = std::shared_ptr<void>;
busy_hold hold_busy(QWidget* window);

// Starts `work()` off the GUI thread with `window` busy, and returns at once; `then(result)`
// runs on the GUI thread with the window given back, unless the window was destroyed first.
template <class Work, class Then>
void start_busy_work(QWidget* window, Work work, Then then) {
    busy_hold busy = hold_busy(window);
    using result = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<result>) {
        run_in_background(window, std::move(work), [busy, then = std::move(then)]() mutable {
            busy.reset();
            then();
        });
    } else {
        run_in_background(window, std::move(work), [busy, then = std::move(then)](result r) mutable {
            busy.reset();
            then(std::move(r));
        });
    }
}
