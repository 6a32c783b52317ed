#pragma once
// The only ways a value or a name reaches a statement.

#include <string>
#include <string_view>

struct db_connection;

// A value of the programs' text form as a quoted SQL string: converted to UTF-8, escaped
// on the connection, between single quotes. sql_value(c, "abc") is 'abc'.
std::string sql_value(db_connection* connection, std::string_view gbk_value);
// The same for a value that is already UTF-8 (hashes, values read back from the database).
std::string sql_value_utf8(db_connection* connection, std::string_view utf8_value);

// A table or database name of the programs' text form as a quoted identifier:
// back-quoted, back-quotes doubled, in UTF-8.
std::string sql_identifier(std::string_view gbk_name);
