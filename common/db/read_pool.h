#pragma once
// A few sessions of their own for a long read that splits into parts: the server works on
// the parts side by side, while the program's connection stays free for its locks and its
// writes. The sessions open on first use with the settings the pool was given and close
// with the pool. A session that the server closed while it was idle is opened again before
// its next statement, as every connection is (db/connection.h).

#include "db/connection_settings.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

struct db_connection;

inline constexpr std::size_t default_read_pool_size = 4;

class read_pool {
public:
    explicit read_pool(connection_settings settings, std::size_t size = default_read_pool_size);
    ~read_pool();
    read_pool(const read_pool&) = delete;
    read_pool& operator=(const read_pool&) = delete;

    // Asks the parts 0 .. count-1 with `ask(session, part)` on the pool's sessions at once,
    // handing them out in order, and calls `take(part)` on the calling thread in the order of
    // the parts, each once its answer is in. Once `take` answers false no further part is
    // handed out (those already asked finish first). When no session can be opened, the parts
    // are asked one after the other on `fallback`. `ask` keeps its answer where `take` finds it.
    void run_in_order(db_connection* fallback, std::size_t count,
                      const std::function<void(db_connection* session, std::size_t part)>& ask,
                      const std::function<bool(std::size_t part)>& take);

private:
    // The sessions that are open, opening those not open yet; the server may refuse some.
    std::vector<db_connection*> open_sessions();

    connection_settings settings_;
    std::mutex mutex_;
    std::vector<db_connection*> sessions_;  // one slot per session, empty until it opens
};

// The pool shared by the reads of a program that go where `connection` goes (its server,
// user, database and time-out). One pool per such place; it lives until the program ends.
// None without a connection.
read_pool* shared_read_pool(db_connection* connection);
