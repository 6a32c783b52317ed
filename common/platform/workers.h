#pragma once
// Worker threads that the program tracks and can stop. A worker is never killed: asked to
// stop, its waits wake at once and it is expected to return soon after.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class worker;
using worker_ptr = std::shared_ptr<worker>;

// Starts `body` in a new tracked thread. An exception out of `body` ends the worker (and is
// logged), never the program.
worker_ptr start_worker(std::function<void()> body);

// A tracked worker whose body runs later, on whatever thread calls run_reserved_worker (a
// pool's thread). It counts as running from now: the exit's stop_all_workers waits for it,
// and a body that starts after the stop request finds stop_requested() true at once.
worker_ptr reserve_worker();
void run_reserved_worker(const worker_ptr& w, std::function<void()> body);

// Asks one worker to stop (its waits wake) and waits until it has returned, at most
// `timeout`; true when it has ended.
bool stop_worker(const worker_ptr& w, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// The same for every tracked worker, also those started meanwhile; true when all have
// ended. Called from a worker, that worker is asked to stop but not waited for.
bool stop_all_workers(std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Waits until every tracked worker (but the calling one) has returned, without asking
// them to stop.
bool wait_all_workers(std::chrono::milliseconds timeout = std::chrono::seconds(10));
std::size_t running_worker_count();

// In a worker: true once it was asked to stop. False on any other thread.
bool stop_requested();
// In a worker: waits `duration` or until asked to stop; true when the whole time passed.
// On another thread but the GUI thread: a plain sleep, true. The GUI thread never waits:
// its windows would stop painting and answering, so a call there returns false at once
// (and says so on standard error); a delayed or repeated step there is a QTimer. A
// duration of zero or less does not wait anywhere (in a worker it still tells whether the
// worker was asked to stop).
bool wait_or_stop(std::chrono::milliseconds duration);

// True on the thread that owns the Qt application object (false when there is none).
bool is_gui_thread();

// Waiting on another thread (a worker waiting for the answer to its message box): the
// thread that makes `ready` true afterwards calls the waker that the waiting thread took
// from current_waker(). In a worker the wait also ends when the worker is asked to stop.
// True when `ready` holds. Never on the GUI thread, which must not wait for anyone.
using waker = std::function<void()>;
waker current_waker();
bool wait_until_or_stop(const std::function<bool()>& ready);
