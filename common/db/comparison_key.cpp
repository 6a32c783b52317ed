#include "db/comparison_key.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "db/text_condition.h"
#include "platform/logging.h"
#include "text/encoding.h"

std::optional<std::string> db_comparison_key(db_connection* connection, std::string_view table, std::string_view column,
                                             const std::string& value) {
    auto found = db_query(connection, "SELECT CHARACTER_SET_NAME, COLLATION_NAME FROM information_schema.COLUMNS "
                                      "WHERE TABLE_SCHEMA = " +
                                          sql_value(connection, db_database_name(connection)) +
                                          " AND TABLE_NAME = " + sql_value_utf8(connection, table) +
                                          " AND COLUMN_NAME = " + sql_value_utf8(connection, column));
    if (!found)
        return std::nullopt;  // the server's reason is logged with the statement
    if (db_row_count(found) == 0) {
        qCWarning(log_db, "no comparison key: the database has no column %s of table %s", std::string(column).c_str(),
                  std::string(table).c_str());
        return std::nullopt;
    }
    std::string character_set, collation;
    db_read_field_at(found, 0, character_set);
    db_read_field_at(found, 1, collation);
    // The names go into the statement as names, so only their plain form is taken.
    auto plain = [](const std::string& name) {
        return !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
    };
    if (!plain(character_set) || !plain(collation)) {
        // A column that an administrator made a number, say: its values cannot be weighed
        // as texts.
        qCWarning(log_db,
                  "no comparison key: column %s of table %s has no character set of its own (not a text "
                  "column)",
                  std::string(column).c_str(), std::string(table).c_str());
        return std::nullopt;
    }
    // Weighed in the column's own character set, the only one its collation applies to
    // (utf8mb4 in the tables we make, the 3-byte utf8 in those of the earlier programs);
    // trailing blanks, which the comparison of most collations ignores, are left out.
    auto weight =
        db_query(connection, "SELECT HEX(WEIGHT_STRING(CONVERT(TRIM(TRAILING ' ' FROM " + sql_value(connection, value) +
                                 ") USING " + character_set + ") COLLATE " + collation + "))");
    std::string key;
    if (!db_read_field_at(weight, 0, key))
        return std::nullopt;  // the server's reason is logged with the statement
    // The collation weighs the characters beyond U+FFFF (and U+FFFD) alike, where the
    // statements tell them apart (db/text_condition.h): so does the key.
    const std::string alike = characters_weighed_alike_hex(gbk_to_utf8(value));
    if (!alike.empty())
        key += ":" + alike;
    return key;
}
