#pragma once
// Small queries that any store of records makes.

#include <cstddef>
#include <string>

struct db_connection;

// Rows that a SELECT returns; a failed SELECT counts as none.
std::size_t count_rows(db_connection* connection, const std::string& statement);
