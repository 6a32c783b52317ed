#pragma once
// Conditions that compare a text column with a typed or stored value.
//
// The tables' collations (utf8mb4_general_ci, and utf8_general_ci in the older tables)
// weigh every character beyond U+FFFF as U+FFFD, and U+FFFD alike: on their own they would
// take "管😀理" for "管😎理", one user name, one YY number. Texts they hold equal line up
// character by character, so a value matches a text only when the column's collation
// holds them equal and both carry the same such characters, byte for byte, in the same
// order. Everything else compares as the collation does (letter case, accents, trailing
// blanks). A value without such characters gives the plain comparison, as it always was,
// which the key on the column serves; the extra condition only filters the rows it finds.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct db_connection;

// The characters of a UTF-8 text that those collations weigh alike (those beyond U+FFFF,
// and U+FFFD), in order.
std::string characters_weighed_alike(std::string_view utf8);
// The same in hex (upper-case digits), as sql_characters_weighed_alike gives them for a
// column holding the text.
std::string characters_weighed_alike_hex(std::string_view utf8);

// `column`, `equals` (the operator as the statement spells it: "=", " = ") and the quoted
// value: sql_text_equals(c, "YY号", " = ", "1001") is "YY号 = '1001'". For a value that
// holds such characters, " AND " the condition that the column holds the same ones.
std::string sql_text_equals(db_connection* connection, std::string_view column, std::string_view equals,
                            std::string_view gbk_value);
std::string sql_text_equals_utf8(db_connection* connection, std::string_view column, std::string_view equals,
                                 std::string_view utf8_value);

// `column` IN (the quoted values): sql_text_in(c, "YY号", {"1", "2"}) is
// "YY号 IN ('1', '2')". When a value holds such characters, " AND " the condition that a
// row matched a value with the same ones (or, holding none, a value without any).
std::string sql_text_in(db_connection* connection, std::string_view column, std::span<const std::string> gbk_values);
std::string sql_text_in_utf8(db_connection* connection, std::string_view column,
                             std::span<const std::string> utf8_values);

// An expression of `column` that tells apart its texts that the collation holds equal but
// that differ in such characters (in hex; empty for a text without any): to group or
// partition by beside the column itself.
std::string sql_characters_weighed_alike(db_connection* connection, std::string_view column);

// The most bytes that the condition adds for `utf8_value` beside the plain comparison of
// `column` (for a value of an IN list, its share of the list's condition included): 0 for a
// value without such characters. For statements that must fit the server's packet size.
std::size_t text_condition_extra_bytes(std::string_view column, std::string_view utf8_value);
