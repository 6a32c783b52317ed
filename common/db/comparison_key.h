#pragma once
// The key by which the server compares a column's values.

#include <optional>
#include <string>
#include <string_view>

struct db_connection;

// The weight of `value` under the collation of `table`.`column` of this database, trailing
// blanks dropped (hex), followed by the characters that the collation weighs alike (see
// db/text_condition.h) when the value holds any: two values the statements hold equal
// ("Bob" and "bob ", "e1001" and "É1001 ") have one key, "管😀" and "管😎" two. None, with
// the reason logged, when the server could not say (the column is not a text column, say).
std::optional<std::string> db_comparison_key(db_connection* connection, std::string_view table, std::string_view column,
                                             const std::string& value);
