#pragma once
// Work off the GUI thread, done one way throughout the programs: the work runs on a thread of
// the background pool as a tracked worker (the exit's stop_all_workers asks it to stop and
// waits for it; stop_requested and wait_or_stop answer inside it), and what it returns is
// handed to a continuation on the GUI thread, through its event loop, and only while a
// context object (the window) lives. Nothing waits in a nested event loop.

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

namespace background_detail {

template <class Result, class Work>
Result run_tracked(const worker_ptr& w, Work& work) {
    try {
        if constexpr (std::is_void_v<Result>) {
            run_reserved_worker(w, [&] { work(); });
        } else {
            std::optional<Result> out;
            run_reserved_worker(w, [&] { out.emplace(work()); });
            return std::move(*out);
        }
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
            background_detail::run_tracked<result>(w, work);
            then();
        } else {
            then(background_detail::run_tracked<result>(w, work));
        }
        return;
    }
    // The result is posted to the application object, which outlives every window, and the
    // context is looked at only there, on its own thread: a window closed meanwhile is seen
    // as gone, never used.
    QPointer<QObject> guard(context);
    // Nothing waits on the future: the result travels by the posted call.
    (void)QtConcurrent::run(&background_pool(), [w, app, guard, work = std::move(work), then = std::move(then)]() mutable {
        if constexpr (std::is_void_v<result>) {
            background_detail::run_tracked<result>(w, work);
            QMetaObject::invokeMethod(app, [guard, then = std::move(then)]() mutable {
                if (guard)
                    then();
            }, Qt::QueuedConnection);
        } else {
            result r = background_detail::run_tracked<result>(w, work);
            QMetaObject::invokeMethod(app, [guard, then = std::move(then), r = std::move(r)]() mutable {
                if (guard)
                    then(std::move(r));
            }, Qt::QueuedConnection);
        }
    });
}
