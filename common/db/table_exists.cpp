/*
 * Asks the server with SHOW TABLES FROM the connection's own database LIKE the name. A null result
 * gives none; otherwise any row returned means the table is there.
 */
#include "db/table_exists.h"

#include "db/connection.h"
#include "db/sql_quote.h"

std::optional<bool> db_table_exists(db_connection* connection, const std::string& table) {
    auto tables = db_query(connection, "SHOW TABLES FROM " + sql_identifier(db_database_name(connection)) + " LIKE " +
                                           sql_value(connection, table));
    if (!tables)
        return std::nullopt;
    const bool exists = db_row_count(tables) > 0;
    db_free_result(tables);
    return exists;
}
