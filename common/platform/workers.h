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
// On the GUI thread: a wait that keeps events flowing; false only when the application
// quits meanwhile. On another thread: a plain sleep, true.
bool wait_or_stop(std::chrono::milliseconds duration);

// Runs `call` on the GUI thread and waits for it (from the GUI thread, or when there is no
// application object: runs it at once). A worker asked to stop gives up waiting for a call
// that has not started yet, and the call is then dropped (see try_run_on_gui_thread).
void run_on_gui_thread(const std::function<void()>& call);

// True on the thread that owns the Qt application object (false when there is none).
bool is_gui_thread();

// run_on_gui_thread that tells whether the call ran. A worker gives up once it is asked to
// stop: a call not yet started never runs then (one already running is waited for). So a
// worker never holds up the GUI thread while that thread waits in stop_all_workers.
bool try_run_on_gui_thread(const std::function<void()>& call);

// Waiting on another thread: the thread that makes `ready` true afterwards calls the waker
// that the waiting thread took from current_waker(). In a worker the wait also ends when
// the worker is asked to stop. True when `ready` holds.
using waker = std::function<void()>;
waker current_waker();
bool wait_until_or_stop(const std::function<bool()>& ready);
