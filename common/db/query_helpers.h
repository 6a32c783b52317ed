#pragma once
// Small queries that any store of records makes.

#include <cstddef>
#include <optional>
#include <string>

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
