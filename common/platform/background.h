#pragma once
// Work off the GUI thread, done one way throughout the programs: the work runs on a thread of
// the background pool as a tracked worker (the exit's stop_all_workers asks it to stop and
// waits for it; stop_requested and wait_or_stop answer inside it), and what it returns is
// handed to a continuation on the GUI thread, through its event loop, and only while a
// context object (the window) lives. A worker that shows something before it ends (a
// nickname, a pop-up) posts it the same way with post_to_gui. Nothing waits in a nested
// event loop, and the GUI thread never waits for a worker; a worker waits for the GUI
// thread only for the answer to its message box.

#include "platform/workers.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <type_traits>
#include <utility>

class QThreadPool;

// The pool the background work runs on: large enough that a long look-up never queues a
// short command behind it.
QThreadPool& background_pool();

// Logs what escaped a background work (it then has no continuation) and passes it on.
void report_escaped_exception();

// From any thread, without waiting: `call()` runs on the GUI thread, through its event
// loop, only while `context` lives (take the guard on the GUI thread, while the context
// surely lives). Calls posted by one thread run in the order they were posted. Without an
// application object it runs at once, on the calling thread.
template <class Object, class Call>
void post_to_gui(const QPointer<Object>& context, Call call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        if (context)
            call();
        return;
    }
    // Posted to the application object, which outlives every window; the context is looked
    // at only there, on its own thread.
    QMetaObject::invokeMethod(
        app,
        [context, call = std::move(call)]() mutable {
            if (context)
                call();
        },
        Qt::QueuedConnection);
}

namespace background_detail {

// Runs `work` as the tracked worker `w` and gives what it returns to `hand` while the worker
// still counts as running, so that once no worker runs every result has been handed on.
template <class Result, class Work, class Hand>
void run_tracked(const worker_ptr& w, Work& work, Hand&& hand) {
    try {
        run_reserved_worker(w, [&] {
            if constexpr (std::is_void_v<Result>) {
                work();
                hand();
            } else {
                hand(work());
            }
        });
    } catch (...) {
        report_escaped_exception();
        throw;
    }
}

}  // namespace background_detail

// Runs `work()` off the calling thread, then `then(result)` (or `then()` for a work without
// a result) on the GUI thread, which must own `context`. When `context` is destroyed first,
// `then` never runs. A work that throws has no continuation; what it threw is logged.
// Without an application object both run at once, on the calling thread.
template <class Work, class Then>
void run_in_background(QObject* context, Work work, Then then) {
    using result = std::invoke_result_t<Work&>;
    worker_ptr w = reserve_worker();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        if constexpr (std::is_void_v<result>) {
            background_detail::run_tracked<result>(w, work, [] {});
            then();
        } else {
            std::optional<result> out;
            background_detail::run_tracked<result>(w, work, [&](result r) { out.emplace(std::move(r)); });
            then(std::move(*out));
        }
        return;
    }
    // The result is posted to the application object, which outlives every window, and the
    // context is looked at only there, on its own thread: a window closed meanwhile is seen
    // as gone, never used.
    QPointer<QObject> guard(context);
    // Nothing waits on the future: the result travels by the posted call.
    (void)QtConcurrent::run(&background_pool(),
                            [w, app, guard, work = std::move(work), then = std::move(then)]() mutable {
                                if constexpr (std::is_void_v<result>) {
                                    background_detail::run_tracked<result>(w, work, [&] {
                                        QMetaObject::invokeMethod(
                                            app,
                                            [guard, then = std::move(then)]() mutable {
                                                if (guard)
                                                    then();
                                            },
                                            Qt::QueuedConnection);
                                    });
                                } else {
                                    background_detail::run_tracked<result>(w, work, [&](result r) {
                                        QMetaObject::invokeMethod(
                                            app,
                                            [guard, then = std::move(then), r = std::move(r)]() mutable {
                                                if (guard)
                                                    then(std::move(r));
                                            },
                                            Qt::QueuedConnection);
                                    });
                                }
                            });
}
