#pragma once
// Pieces that the clock-in actions share: counting the rows of a test.

#include <cstddef>
#include <string>

struct db_connection;

// Rows that a SELECT returns; a failed SELECT counts as none.
std::size_t count_rows(db_connection* connection, const std::string& statement);
