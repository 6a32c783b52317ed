/*
 * Thin helpers that each run one statement on the given connection and read one count or one
 * number from its answer. The two that read a failure code or a row count right after their
 * statement hold db_lock for the whole call, so that no other thread's statement comes in between.
 */
#include "db/query_helpers.h"

#include "db/connection.h"
#include "db/sql_quote.h"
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
    // A failed read has two cases: no result and an unanswered failure mean the connection is
    // lost, so none is returned; any other failure, such as a result without a readable number,
    // takes the fallback.
    if (!db_read_field_at(limit, 0, packet)) {
        if (!limit && db_last_failure(connection) == db_failure::unanswered)
            return std::nullopt;
        packet = fallback;
    }
    // Below 2 nothing would be left after the command byte is taken off, so the fallback is used.
    // For example 0 gives 1048575, and a packet of 4194304 gives 4194303.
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

std::optional<std::uint64_t> last_insert_id(db_connection* connection) {
    std::int64_t id = 0;
    // An id of 0 or below is treated like a failed read.
    if (!db_read_field_at(db_query(connection, "SELECT LAST_INSERT_ID()"), 0, id) || id <= 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(id);
}

std::optional<bool> row_with_id_exists(db_connection* connection, std::string_view table, std::uint64_t id) {
    std::int64_t rows = 0;
    // The table name is back-quoted by sql_identifier; the id is an unsigned number and goes in as
    // plain digits.
    if (!db_read_field_at(
            db_query(connection, "SELECT COUNT(*) FROM " + sql_identifier(table) + " WHERE id = " + std::to_string(id)),
            0, rows))
        return std::nullopt;
    return rows > 0;
}
