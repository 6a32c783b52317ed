#include "db/query_helpers.h"

#include "db/connection.h"
#include "db/statement_text.h"
#include "platform/logging.h"

#include <cstdint>

std::size_t count_rows(db_connection* connection, const std::string& statement) {
    result_ptr rows = db_query(connection, statement);
    std::size_t count = db_row_count(rows);
    db_free_result(rows);
    return count;
}

std::optional<std::size_t> max_statement_bytes(db_connection* connection) {
    constexpr std::int64_t fallback = 1 << 20;
    // The failure is asked about under the statement's own lock.
    auto unit = db_lock(connection);
    result_ptr limit = db_query(connection, "SELECT @@max_allowed_packet");
    std::int64_t packet = fallback;
    if (!db_read_field_at(limit, 0, packet)) {
        if (!limit && db_last_failure(connection) == db_failure::unanswered)
            return std::nullopt;
        packet = fallback;
    }
    if (packet < 2)
        packet = fallback;
    return static_cast<std::size_t>(packet - 1);
}

bool execute_on_some_row(db_connection* connection, const std::string& statement) {
    // The statement and the reading of its count stay together on the connection.
    auto unit = db_lock(connection);
    if (!db_execute(connection, statement))
        return false;
    if (db_affected_rows(connection) > 0)
        return true;
    qCWarning(log_db, "%s found no row to change: the record is gone", statement_kind(statement).c_str());
    return false;
}
