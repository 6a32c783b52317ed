#include "db/comparison_key.h"

#include "db/connection.h"
#include "db/sql_quote.h"

std::optional<std::string> db_comparison_key(db_connection* connection, std::string_view table, std::string_view column,
                                             const std::string& value) {
    auto found = db_query(connection, "SELECT CHARACTER_SET_NAME, COLLATION_NAME FROM information_schema.COLUMNS "
                                      "WHERE TABLE_SCHEMA = " +
                                          sql_value(connection, db_database_name(connection)) +
                                          " AND TABLE_NAME = " + sql_value_utf8(connection, table) +
                                          " AND COLUMN_NAME = " + sql_value_utf8(connection, column));
    std::string character_set, collation;
    db_read_field_at(found, 0, character_set);
    db_read_field_at(found, 1, collation);
    // The names go into the statement as names, so only their plain form is taken.
    auto plain = [](const std::string& name) {
        return !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
    };
    if (!plain(character_set) || !plain(collation))
        return std::nullopt;
    // Weighed in the column's own character set, the only one its collation applies to
    // (utf8mb4 in the tables we make, the 3-byte utf8 in those of the earlier programs);
    // trailing blanks, which the comparison of most collations ignores, are left out.
    auto weight =
        db_query(connection, "SELECT HEX(WEIGHT_STRING(CONVERT(TRIM(TRAILING ' ' FROM " + sql_value(connection, value) +
                                 ") USING " + character_set + ") COLLATE " + collation + "))");
    std::string key;
    if (!db_read_field_at(weight, 0, key))
        return std::nullopt;
    return key;
}
