/*
 * Keeps a fixed number of session slots, each opened on demand from the stored settings.
 * run_in_order gathers the open sessions, then either runs every part on the calling thread or
 * starts one thread per session. These threads claim part numbers from a shared counter and mark
 * each answer ready, while the calling thread waits for those marks in part order and passes each
 * part to take. shared_read_pool keeps one pool per distinct set of connection settings in a
 * static map.
 */
#include "db/read_pool.h"

#include "db/connection.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <thread>
#include <tuple>

read_pool::read_pool(connection_settings settings, std::size_t size)
    : settings_(std::move(settings)), sessions_(std::max<std::size_t>(size, 1), nullptr) {}

read_pool::~read_pool() {
    for (db_connection* session : sessions_)
        db_close(session);
}

std::vector<db_connection*> read_pool::open_sessions() {
    std::lock_guard lock(mutex_);
    std::vector<db_connection*> open;
    for (db_connection*& session : sessions_) {
        // No password, no connection: the same rule as the program's connection.
        if (!session && !settings_.password.empty() && settings_.port != 0)
            session = db_open(settings_.host, settings_.user, settings_.password, settings_.database, settings_.port,
                              settings_.io_timeout_seconds);
        if (session)
            open.push_back(session);
    }
    return open;
}

void read_pool::run_in_order(db_connection* fallback, std::size_t count,
                             const std::function<void(db_connection*, std::size_t)>& ask,
                             const std::function<bool(std::size_t)>& take) {
    if (count == 0)
        return;
    std::vector<db_connection*> sessions = open_sessions();
    if (sessions.empty())
        sessions.push_back(fallback);
    // With one session or one part, threads would add nothing, so every part runs in order on the
    // calling thread.
    if (sessions.size() == 1 || count == 1) {
        for (std::size_t part = 0; part < count; ++part) {
            ask(sessions.front(), part);
            if (!take(part))
                return;
        }
        return;
    }
    // No more threads than parts: 4 sessions and 2 parts start 2 threads.
    sessions.resize(std::min(sessions.size(), count));

    std::mutex mutex;
    std::condition_variable answered;
    std::vector<bool> ready(count, false);
    std::size_t next = 0;
    bool stop = false;
    auto work = [&](db_connection* session) {
        for (;;) {
            std::size_t part;
            {
                std::lock_guard lock(mutex);
                // stop is set by stopper when run_in_order returns, for example after take answers
                // false. A thread then finishes the part it holds and claims no other.
                if (stop || next == count)
                    return;
                part = next++;
            }
            ask(session, part);
            {
                std::lock_guard lock(mutex);
                ready[part] = true;
            }
            answered.notify_all();
        }
    };
    // Declared after what the workers use, so that they are joined before it goes; the stop
    // also holds when `take` throws.
    struct stop_on_exit {
        std::mutex& mutex;
        bool& stop;
        ~stop_on_exit() {
            std::lock_guard lock(mutex);
            stop = true;
        }
    };
    std::vector<std::jthread> workers;
    stop_on_exit stopper{mutex, stop};
    for (db_connection* session : sessions)
        workers.emplace_back(work, session);
    for (std::size_t part = 0; part < count; ++part) {
        {
            std::unique_lock lock(mutex);
            // Parts may finish out of order. If part 2 is ready before part 1, take(2) still waits
            // until take(1) has run.
            answered.wait(lock, [&] { return ready[part]; });
        }
        if (!take(part))
            return;
    }
}

read_pool* shared_read_pool(db_connection* connection) {
    if (!connection)
        return nullptr;
    // The pool's sessions go where the connection goes.
    connection_settings settings = db_connection_settings(connection);
    using key = std::tuple<std::string, unsigned, std::string, std::string, std::string, unsigned>;
    static std::mutex mutex;
    static std::map<key, std::unique_ptr<read_pool>> pools;
    const key wanted{settings.host,     settings.port,     settings.user,
                     settings.password, settings.database, settings.io_timeout_seconds};
    std::lock_guard lock(mutex);
    // The first lookup of a key inserts an empty pointer, which is then filled. The password is
    // part of the key, so different credentials never share a pool.
    std::unique_ptr<read_pool>& pool = pools[wanted];
    if (!pool)
        pool = std::make_unique<read_pool>(std::move(settings));
    return pool.get();
}
