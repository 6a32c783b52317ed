#pragma once
// Small queries that any store of records makes.

#include <cstddef>
#include <string>

struct db_connection;

// Rows that a SELECT returns; a failed SELECT counts as none.
std::size_t count_rows(db_connection* connection, const std::string& statement);

// Runs a statement that changes a chosen record (UPDATE, DELETE); true only when it ran and
// found at least one row, so that a record removed meanwhile is not reported as changed.
bool execute_on_some_row(db_connection* connection, const std::string& statement);
