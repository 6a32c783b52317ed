#include "db/text_condition.h"

#include "db/sql_quote.h"
#include "text/encoding.h"

#include <vector>

namespace {

// The characters the collations weigh alike, as the server's regular expressions name them
// (in ASCII, so that the pattern reads the same in a column of the 3-byte utf8).
constexpr std::string_view others_pattern = R"([^\x{10000}-\x{10FFFF}\x{FFFD}])";

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";  // U+FFFD

std::string hex_of(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

// The column's such characters in hex, compared as plain ASCII whatever the column's
// character set and collation.
std::string weighed_alike_of_column(db_connection* connection, std::string_view column) {
    return "HEX(REGEXP_REPLACE(" + std::string(column) + ", " + sql_value_utf8(connection, others_pattern) + ", ''))";
}

std::string same_characters(db_connection* connection, std::string_view column, std::string_view alike) {
    return weighed_alike_of_column(connection, column) + " = '" + hex_of(alike) + "'";
}

}  // namespace

std::string characters_weighed_alike(std::string_view utf8) {
    std::string alike;
    for (std::size_t at = 0; at < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::string_view character = utf8.substr(at, length);
        if (lead >= 0xF0 || character == replacement_character)
            alike += character;
        at += length;
    }
    return alike;
}

std::string characters_weighed_alike_hex(std::string_view utf8) {
    return hex_of(characters_weighed_alike(utf8));
}

std::string sql_text_equals_utf8(db_connection* connection, std::string_view column, std::string_view equals,
                                 std::string_view utf8_value) {
    std::string condition = std::string(column) + std::string(equals) + sql_value_utf8(connection, utf8_value);
    const std::string alike = characters_weighed_alike(utf8_value);
    if (!alike.empty())
        condition += " AND " + same_characters(connection, column, alike);
    return condition;
}

std::string sql_text_equals(db_connection* connection, std::string_view column, std::string_view equals,
                            std::string_view gbk_value) {
    return sql_text_equals_utf8(connection, column, equals, gbk_to_utf8(gbk_value));
}

std::string sql_text_in_utf8(db_connection* connection, std::string_view column,
                             std::span<const std::string> utf8_values) {
    std::string listed, matched;
    for (const std::string& value : utf8_values) {
        listed += (listed.empty() ? "" : ", ") + sql_value_utf8(connection, value);
        const std::string alike = characters_weighed_alike(value);
        if (!alike.empty())
            matched += " OR (" + std::string(column) + " = " + sql_value_utf8(connection, value) + " AND " +
                       same_characters(connection, column, alike) + ")";
    }
    std::string condition = std::string(column) + " IN (" + listed + ")";
    // A row that matched a value without such characters holds none itself; one that holds
    // some must have matched a value with the same ones, which its own comparison tells.
    if (!matched.empty())
        condition += " AND (" + same_characters(connection, column, {}) + matched + ")";
    return condition;
}

std::string sql_text_in(db_connection* connection, std::string_view column, std::span<const std::string> gbk_values) {
    std::vector<std::string> utf8_values;
    utf8_values.reserve(gbk_values.size());
    for (const std::string& value : gbk_values)
        utf8_values.push_back(gbk_to_utf8(value));
    return sql_text_in_utf8(connection, column, utf8_values);
}

std::string sql_characters_weighed_alike(db_connection* connection, std::string_view column) {
    return weighed_alike_of_column(connection, column);
}

std::size_t text_condition_extra_bytes(std::string_view column, std::string_view utf8_value) {
    const std::size_t alike = characters_weighed_alike(utf8_value).size();
    if (alike == 0)
        return 0;
    // The column three times, the value escaped (at most twice its bytes) and quoted, its
    // characters in hex (twice their bytes), the pattern escaped and the words around them:
    // for an IN list also the list's own test that a row holds none.
    const std::size_t words = 2 * (others_pattern.size() + 40) + 64;
    return 4 * column.size() + 2 * utf8_value.size() + 2 + 2 * alike + words;
}
