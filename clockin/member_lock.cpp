#include "member_lock.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "platform/logging.h"
#include "platform/workers.h"
#include "records/attendance.h"

#include <sodium.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace {

using clock_type = std::chrono::steady_clock;

// The YY numbers that a thread of this process works on, per connection.
struct process_locks {
    std::mutex mutex;
    std::condition_variable released;
    std::set<std::pair<db_connection*, std::string>> held;
};

process_locks& locks_of_process() {
    static process_locks instance;
    return instance;
}

bool take_in_process(db_connection* connection, const std::string& key, clock_type::time_point deadline) {
    auto& locks = locks_of_process();
    std::unique_lock lock(locks.mutex);
    auto entry = std::make_pair(connection, key);
    // Wakes now and then to see whether the program is closing and wants its workers back.
    while (locks.held.contains(entry)) {
        if (clock_type::now() >= deadline || stop_requested())
            return false;
        locks.released.wait_until(lock, std::min(deadline, clock_type::now() + std::chrono::milliseconds(50)));
    }
    locks.held.insert(entry);
    return true;
}

void release_in_process(db_connection* connection, const std::string& key) {
    auto& locks = locks_of_process();
    {
        std::lock_guard lock(locks.mutex);
        locks.held.erase(std::make_pair(connection, key));
    }
    locks.released.notify_all();
}

enum class server_answer { taken, busy, failed };

server_answer try_server_lock(db_connection* connection, const std::string& name) {
    result_ptr answer = db_query(connection, "SELECT GET_LOCK(" + sql_value_utf8(connection, name) + ", 0)");
    std::string value;
    if (!db_read_field_at(answer, 0, value) || value.empty())
        return server_answer::failed;  // NULL: the server could not take it
    return value == "1" ? server_answer::taken : server_answer::busy;
}

// Asks again and again without waiting inside the server: a waiting GET_LOCK would hold the
// connection that the other threads of the program share. Busy when another session still
// held it at the deadline, or the program is closing.
server_answer take_on_server(db_connection* connection, const std::string& name, clock_type::time_point deadline) {
    for (;;) {
        const server_answer answer = try_server_lock(connection, name);
        if (answer != server_answer::busy)
            return answer;
        if (clock_type::now() >= deadline || stop_requested())
            return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}

}  // namespace

std::string member_lock::server_lock_name(db_connection* connection, const std::string& key) {
    static const bool sodium_ready = sodium_init() >= 0;
    (void)sodium_ready;
    // A digest keeps the name short (the server allows 64 characters) whatever was typed;
    // the database name keeps test databases and production apart.
    const std::string named = db_database_name(connection) + '\0' + key;
    unsigned char digest[16];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(named.data()), named.size(),
                       nullptr, 0);
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string("clockin.") + hex;
}

std::unique_ptr<member_lock> member_lock::acquire(db_connection* connection, const std::string& yy,
                                                  std::chrono::milliseconds patience) {
    if (!connection) {
        qCWarning(log_clockin, "the member's lock was not taken: there is no connection to the database");
        return nullptr;
    }
    const auto deadline = clock_type::now() + patience;
    // Numbers that the server holds equal ("e1001", "É1001 ") must share one lock, or two
    // presses could both pass the day's test: the key is the server's own comparison.
    std::optional<std::string> key = attendance_yy_key(connection, yy);
    if (!key) {
        qCWarning(log_clockin, "the member's lock was not taken: the lock key of the YY number could not be computed");
        return nullptr;
    }
    const long long waited_ms = patience.count();
    if (!take_in_process(connection, *key, deadline)) {
        if (!stop_requested())
            qCWarning(log_clockin,
                      "the member's lock was not taken: another action of this program held it for %lld ms", waited_ms);
        return nullptr;
    }
    std::string name = server_lock_name(connection, *key);
    const server_answer answer = take_on_server(connection, name, deadline);
    if (answer != server_answer::taken) {
        if (answer == server_answer::failed)
            qCWarning(log_clockin, "the member's lock was not taken: the server did not give it (no answer, or it "
                                   "refused the lock)");
        else if (!stop_requested())
            qCWarning(log_clockin, "the member's lock was not taken: another program held it for %lld ms", waited_ms);
        release_in_process(connection, *key);
        return nullptr;
    }
    return std::unique_ptr<member_lock>(new member_lock(connection, std::move(*key), std::move(name)));
}

member_lock::member_lock(db_connection* connection, std::string key, std::string server_name)
    : connection_(connection), key_(std::move(key)), server_name_(std::move(server_name)),
      same_session_(std::make_unique<db_session_pin>(connection)) {}

member_lock::~member_lock() {
    if (same_session_) {
        result_ptr released =
            db_query(connection_, "SELECT RELEASE_LOCK(" + sql_value_utf8(connection_, server_name_) + ")");
        db_free_result(released);
    }
    release_in_process(connection_, key_);
}

void member_lock::session_lost() {
    same_session_.reset();
}
