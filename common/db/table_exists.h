#pragma once

#include <optional>
#include <string>

struct db_connection;

// Whether the connection's database has a table of this GBK name; none when the server
// could not be asked.
std::optional<bool> db_table_exists(db_connection* connection, const std::string& table);
