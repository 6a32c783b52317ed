#include "db/lost_commit.h"

#include "db/connection.h"
#include "db/connection_settings.h"
#include "platform/logging.h"
#include "platform/workers.h"

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;

// Whether the server still keeps the session (a program sees its own sessions without any
// right); none when it cannot be asked.
std::optional<bool> session_kept(db_connection* connection, std::uint64_t id) {
    result_ptr kept =
        db_query(connection, "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + std::to_string(id));
    std::int64_t count = 0;
    if (!db_read_field_at(kept, 0, count))
        return std::nullopt;
    return count > 0;
}

// A server that has not yet noticed the lost line keeps the session, and a COMMIT still
// on its way to it could be written after the look: the session is ended first.
bool end_lost_session(db_connection* connection, std::uint64_t id) {
    if (id == 0)
        return true;  // there was no session: nothing was sent
    std::optional<bool> kept = session_kept(connection, id);
    if (kept && *kept)
        db_execute(connection, "KILL CONNECTION " + std::to_string(id));  // it may end by itself meanwhile
    const auto patience = std::chrono::seconds(std::max(1u, db_connection_settings(connection).io_timeout_seconds));
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (kept && *kept) {
        if (std::chrono::steady_clock::now() >= deadline || !wait_or_stop(20ms))
            return false;
        kept = session_kept(connection, id);
    }
    return kept.has_value();
}

}  // namespace

std::optional<bool> db_look_after_lost_commit(db_connection* connection, std::uint64_t lost_session,
                                              const change_look& look) {
    auto unit = db_lock(connection);
    if (!db_reconnect(connection)) {
        qCWarning(log_db,
                  "a COMMIT got no answer and no new session could be opened: whether it was written is unknown");
        return std::nullopt;
    }
    if (!end_lost_session(connection, lost_session)) {
        qCWarning(log_db, "a COMMIT got no answer and its session did not end: whether it was written is unknown");
        return std::nullopt;
    }
    const std::optional<bool> found = look();
    if (!found)
        qCWarning(log_db, "a COMMIT got no answer, and looking whether it was written failed");
    else
        qCWarning(log_db, "a COMMIT got no answer; looked again: it was %s", *found ? "written" : "not written");
    return found;
}

transaction_end db_transaction_confirmed(db_connection* connection, const std::function<bool()>& unit,
                                         const change_look& is_there) {
    std::uint64_t session = 0;
    const transaction_end end = db_transaction(connection, [&] {
        // Inside the transaction the session stays the one that runs it.
        session = db_session_id(connection);
        return unit();
    });
    if (end != transaction_end::commit_unconfirmed)
        return end;
    const std::optional<bool> found = db_look_after_lost_commit(connection, session, is_there);
    if (!found)
        return transaction_end::commit_unconfirmed;
    return *found ? transaction_end::committed : transaction_end::rolled_back;
}

transaction_end db_transaction_confirmed(db_connection* connection, const std::vector<std::string>& statements,
                                         const change_look& is_there) {
    return db_transaction_confirmed(
        connection,
        [&] {
            for (const std::string& statement : statements)
                if (!db_execute(connection, statement))
                    return false;
            return true;
        },
        is_there);
}
