#pragma once
// Small queries that any store of records makes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct db_connection;

// Rows that a SELECT returns; a failed SELECT counts as none.
std::size_t count_rows(db_connection* connection, const std::string& statement);

// Runs a statement that changes a chosen record (UPDATE, DELETE); true only when it ran and
// found at least one row, so that a record removed meanwhile is not reported as changed.
bool execute_on_some_row(db_connection* connection, const std::string& statement);

// The longest statement the server takes in one packet (its max_allowed_packet, less the
// command's first byte); 1 MiB, long the servers' least default, when the server answers
// but does not say. None when it gives no answer: the connection is lost, and a caller that
// went on would only meet the same silence at its next statement.
std::optional<std::size_t> max_statement_bytes(db_connection* connection);

// The id that the server gave the row which the session's last INSERT added; ask in the
// same unit (db_lock) as that INSERT. None when the server could not say.
std::optional<std::uint64_t> last_insert_id(db_connection* connection);

// Whether `table` holds the row `id`. The server hands an id out once, so the row of the id
// that an INSERT was given is that INSERT's row and no other writer's. None when the query
// fails.
std::optional<bool> row_with_id_exists(db_connection* connection, std::string_view table, std::uint64_t id);
