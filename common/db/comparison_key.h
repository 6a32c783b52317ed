#pragma once
// The key by which the server compares a column's values.

#include <optional>
#include <string>
#include <string_view>

struct db_connection;

// The weight of `value` under the collation of `table`.`column` of this database, trailing
// blanks dropped (hex): two values the server holds equal ("Bob" and "bob ", "e1001" and
// "É1001 ") have one key. None when the server could not say.
std::optional<std::string> db_comparison_key(db_connection* connection, std::string_view table, std::string_view column,
                                             const std::string& value);
