#include "platform/workers.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Where the waits of one thread sleep, so that another thread can wake them.
struct wait_point {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;  // only ever set for a worker

    void request_stop() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
    }
    void notify() {
        // Taking the mutex orders the waker's change before the waiter's next check.
        { std::lock_guard lock(mutex); }
        wake.notify_all();
    }
};

}  // namespace

class worker {
public:
    std::shared_ptr<wait_point> waits = std::make_shared<wait_point>();
    bool ended = false;  // guarded by registry_mutex
};

namespace {

// Lock order: registry_mutex before any wait_point's mutex. Never destroyed: a detached
// worker may still be leaving while the program's statics are torn down.
std::mutex& registry_mutex = *new std::mutex;
std::condition_variable& registry_changed = *new std::condition_variable;
std::vector<worker_ptr>& registry = *new std::vector<worker_ptr>;

thread_local worker_ptr this_worker;

std::shared_ptr<wait_point> this_thread_wait_point() {
    if (this_worker)
        return this_worker->waits;
    thread_local auto own = std::make_shared<wait_point>();
    return own;
}

bool others_running_locked() {
    return std::any_of(registry.begin(), registry.end(), [](const worker_ptr& w) { return w != this_worker; });
}

void finish(const worker_ptr& w) {
    // Signalled under the lock: a thread waiting for the last worker cannot see it gone and
    // return before this one has finished with the registry.
    std::lock_guard lock(registry_mutex);
    registry.erase(std::remove(registry.begin(), registry.end(), w), registry.end());
    w->ended = true;
    registry_changed.notify_all();
}

}  // namespace

worker_ptr reserve_worker() {
    auto w = std::make_shared<worker>();
    std::lock_guard lock(registry_mutex);
    registry.push_back(w);
    registry_changed.notify_all();
    return w;
}

void run_reserved_worker(const worker_ptr& w, std::function<void()> body) {
    // The worker ends however the body leaves, a thrown exception too.
    struct ending {
        const worker_ptr& w;
        std::function<void()>& body;
        ~ending() {
            body = nullptr;  // what the body captured goes before the worker counts as ended
            finish(w);
            this_worker.reset();
        }
    };
    this_worker = w;
    ending end{w, body};
    body();
}

worker_ptr start_worker(std::function<void()> body) {
    worker_ptr w = reserve_worker();
    try {
        std::thread([w, body = std::move(body)]() mutable {
            run_reserved_worker(w, [body = std::move(body)] {
                try {
                    body();
                } catch (const std::exception& failure) {
                    // Thrown out of a thread it would end the program: the worker ends instead.
                    qCWarning(log_platform, "a worker stopped on an error: %s", failure.what());
                } catch (...) {
                    qCWarning(log_platform, "a worker stopped on an error");
                }
            });
        }).detach();
    } catch (...) {
        finish(w);
        throw;
    }
    return w;
}

bool stop_worker(const worker_ptr& w, std::chrono::milliseconds timeout) {
    if (!w)
        return true;
    w->waits->request_stop();
    if (w == this_worker)
        return false;  // it cannot wait for its own end
    std::unique_lock lock(registry_mutex);
    return registry_changed.wait_for(lock, timeout, [&] { return w->ended; });
}

bool stop_all_workers(std::chrono::milliseconds timeout) {
    std::unique_lock lock(registry_mutex);
    // The check runs again whenever the registry changes, so a worker started meanwhile
    // is asked to stop as well.
    return registry_changed.wait_for(lock, timeout, [] {
        for (const worker_ptr& w : registry)
            w->waits->request_stop();
        return !others_running_locked();
    });
}

bool wait_all_workers(std::chrono::milliseconds timeout) {
    std::unique_lock lock(registry_mutex);
    return registry_changed.wait_for(lock, timeout, [] { return !others_running_locked(); });
}

std::size_t running_worker_count() {
    std::lock_guard lock(registry_mutex);
    return registry.size();
}

bool stop_requested() {
    if (!this_worker)
        return false;
    wait_point& point = *this_worker->waits;
    std::lock_guard lock(point.mutex);
    return point.stop;
}

bool is_gui_thread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool wait_or_stop(std::chrono::milliseconds duration) {
    if (this_worker) {
        wait_point& point = *this_worker->waits;
        std::unique_lock lock(point.mutex);
        return !point.wake.wait_for(lock, std::max(duration, std::chrono::milliseconds(0)), [&] { return point.stop; });
    }
    if (duration.count() <= 0)
        return true;
    if (is_gui_thread()) {
        qCWarning(log_platform, "a wait of %lld ms on the GUI thread was refused: it would stop the windows",
                  static_cast<long long>(duration.count()));
        return false;
    }
    std::this_thread::sleep_for(duration);
    return true;
}

waker current_waker() {
    return [point = this_thread_wait_point()] { point->notify(); };
}

bool wait_until_or_stop(const std::function<bool()>& ready) {
    if (is_gui_thread())
        return ready();  // the GUI thread never waits
    std::shared_ptr<wait_point> point = this_thread_wait_point();
    std::unique_lock lock(point->mutex);
    point->wake.wait(lock, [&] { return point->stop || ready(); });
    return ready();
}
