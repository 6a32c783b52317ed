/*
 * Every value and name that goes into a statement is quoted here. GBK input is converted to UTF-8
 * first; values are escaped by the connection and identifiers by doubling back-quotes.
 */
#include "db/sql_quote.h"

#include "db/connection.h"
#include "text/encoding.h"

std::string sql_value_utf8(db_connection* connection, std::string_view utf8_value) {
    return "'" + db_escape(connection, utf8_value) + "'";
}

std::string sql_value(db_connection* connection, std::string_view gbk_value) {
    return sql_value_utf8(connection, gbk_to_utf8(gbk_value));
}

std::string sql_identifier(std::string_view gbk_name) {
    std::string quoted = "`";
    for (char c : gbk_to_utf8(gbk_name)) {
        quoted.push_back(c);
        // For example a`b becomes `a``b`.
        if (c == '`')
            quoted.push_back('`');
    }
    return quoted + "`";
}
