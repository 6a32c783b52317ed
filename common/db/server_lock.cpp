/*
 * Builds the server's lock name from a digest of the database name and the key. acquire then polls
 * GET_LOCK with a zero wait, under the connection's db_lock, until the server answers 1, the
 * deadline passes or the worker is asked to stop. A taken lock keeps that db_lock unit and a
 * session pin, and its destructor sends RELEASE_LOCK.
 */
#include "db/server_lock.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "platform/workers.h"

#include <sodium.h>

#include <utility>

std::string server_lock::server_name(db_connection* connection, std::string_view kind, std::string_view key) {
    // sodium_init runs once per process through the static local; its result is not used further.
    static const bool sodium_ready = sodium_init() >= 0;
    (void)sodium_ready;
    // A digest keeps the name short whatever the key; the database's name keeps test
    // databases and production apart.
    const std::string named = db_database_name(connection) + '\0' + std::string(key);
    unsigned char digest[16];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(named.data()), named.size(),
                       nullptr, 0);
    char hex[sizeof digest * 2 + 1];
    // 16 digest bytes make 32 hex characters, so the name is the kind, a dot and 32 characters.
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(kind) + "." + hex;
}

server_lock::attempt server_lock::acquire(db_connection* connection, std::string_view kind, std::string_view key,
                                          std::chrono::milliseconds patience) {
    if (!connection)
        return {nullptr, failure::unanswered};
    const std::string name = server_name(connection, kind, key);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        {
            auto unit = db_lock(connection);
            result_ptr answer = db_query(connection, "SELECT GET_LOCK(" + sql_value_utf8(connection, name) + ", 0)");
            std::string taken;
            if (!db_read_field_at(answer, 0, taken))
                return {nullptr,
                        db_last_failure(connection) == db_failure::unanswered ? failure::unanswered : failure::refused};
            // "1" means taken and "0" means another session holds it; any other answer ends the
            // attempt as refused.
            if (taken == "1")
                return {std::unique_ptr<server_lock>(new server_lock(connection, name, std::move(unit))),
                        failure::none};
            if (taken != "0")
                return {nullptr, failure::refused};  // NULL: the server could not take it
        }
        // The block above has ended, so db_lock is released before this check and the 20 ms wait,
        // and other threads can use the connection meanwhile.
        if (std::chrono::steady_clock::now() >= deadline)
            return {nullptr, failure::busy};
        if (!wait_or_stop(std::chrono::milliseconds(20)))
            return {nullptr, stop_requested() ? failure::stopped : failure::busy};
    }
}

// Members start in declaration order: the db_lock unit is moved in first, then the session is
// pinned.
server_lock::server_lock(db_connection* connection, std::string name, std::unique_lock<std::recursive_mutex> unit)
    : connection_(connection), name_(std::move(name)), unit_(std::move(unit)),
      same_session_(std::make_unique<db_session_pin>(connection)) {}

server_lock::~server_lock() {
    // Should the session be lost meanwhile, the lock went with it and this fails.
    result_ptr released = db_query(connection_, "SELECT RELEASE_LOCK(" + sql_value_utf8(connection_, name_) + ")");
    db_free_result(released);
}
