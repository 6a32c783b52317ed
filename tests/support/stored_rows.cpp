/*
 * Dumps each table of the current database as one string per row. Tables come from SHOW TABLES,
 * and each table's columns come from information_schema in position order. The upgrade's own id
 * column is left out, and every row is read as the quoted values of the remaining columns joined
 * by '|'.
 */
#include "stored_rows.h"

std::map<std::string, std::vector<std::string>> stored_rows(const test_database& db) {
    return stored_rows(db.connection());
}

std::map<std::string, std::vector<std::string>> stored_rows(db_connection* connection) {
    std::map<std::string, std::vector<std::string>> rows;
    for (const std::string& table : column_of(connection, "SHOW TABLES")) {
        std::string quoted;
        bool has_our_id = false;
        // Yields '' in place of a column named exactly id (binary compare) that is auto-increment
        // and the single column of the PRIMARY index. Every other column comes back by its name.
        for (const std::string& column : column_of(
                 connection,
                 "SELECT IF(CONVERT(c.COLUMN_NAME USING utf8mb4) COLLATE utf8mb4_bin = 'id' AND c.EXTRA LIKE "
                 "'%auto_increment%' AND c.COLUMN_KEY = 'PRI' AND (SELECT COUNT(*) FROM information_schema.STATISTICS "
                 "s "
                 "WHERE s.TABLE_SCHEMA = c.TABLE_SCHEMA AND s.TABLE_NAME = c.TABLE_NAME AND s.INDEX_NAME = 'PRIMARY') "
                 "= 1, '', c.COLUMN_NAME) FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = DATABASE() AND "
                 "c.TABLE_NAME = '" +
                     table + "' ORDER BY c.ORDINAL_POSITION")) {
            if (column.empty())
                has_our_id = true;
            else
                quoted += (quoted.empty() ? "" : ", ") + ("CONVERT(QUOTE(`" + column + "`) USING utf8mb4)");
        }
        // Without that id, the server's own order is used.
        rows[table] = column_of(connection, "SELECT CONCAT_WS('|', " + quoted + ") FROM `" + table + "`" +
                                                (has_our_id ? " ORDER BY id" : ""));
    }
    return rows;
}

std::vector<std::string> line_subjects(const std::vector<std::string>& lines) {
    std::vector<std::string> named;
    // A line without ": " is kept whole, because find returns npos and substr then takes the rest.
    for (const std::string& line : lines)
        named.push_back(line.substr(0, line.find(": ")));
    return named;
}
