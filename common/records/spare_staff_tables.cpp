/*
 * Finds staff tables that no account owns and decides whether one of them can be reused.
 * unowned_staff_tables narrows the listed staff tables by name form and by the banquan values in
 * userer. staff_table_is_spare then checks one table in stages: it needs the full set of staff
 * columns and no rows, and no account, attendance row or message may name it. Each stage returns
 * none as soon as a query fails.
 */
#include "records/spare_staff_tables.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "records/accounts.h"
#include "records/staff_rows.h"
#include "records/staff_tables.h"
#include "text/encoding.h"

#include <algorithm>
#include <cstdint>

std::optional<std::vector<std::string>> unowned_staff_tables(db_connection* connection) {
    std::optional<std::vector<std::string>> tables = list_staff_tables(connection);
    if (!tables)
        return std::nullopt;
    result_ptr owners = db_query(connection, "SELECT banquan FROM userer");
    if (!owners)
        return std::nullopt;
    std::vector<std::string> owned;
    for (std::size_t i = 0, n = db_row_count(owners); i < n; ++i, db_next_row(owners)) {
        std::string table;
        db_read_field_at(owners, 0, table);
        // banquan comes back as UTF-8 and is converted to GBK, so it compares with the GBK names
        // that list_staff_tables gives.
        owned.push_back(utf8_to_gbk(table));
    }
    db_free_result(owners);
    std::erase_if(*tables, [&](const std::string& table) {
        return !has_staff_table_name_form(table) || std::find(owned.begin(), owned.end(), table) != owned.end();
    });
    return tables;
}

std::optional<bool> staff_table_is_spare(db_connection* connection, const std::string& table) {
    std::string names;
    for (std::string_view column : staff_columns)
        names += (names.empty() ? "" : ", ") + sql_value_utf8(connection, column);
    std::int64_t columns = 0;
    // Counts how many of the staff column names the table has; BINARY makes the table name match
    // byte for byte instead of by collation.
    if (!db_read_field_at(db_query(connection, "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
                                                   sql_value(connection, db_database_name(connection)) +
                                                   " AND BINARY TABLE_NAME = " + sql_value(connection, table) +
                                                   " AND COLUMN_NAME IN (" + names + ")"),
                          0, columns))
        return std::nullopt;
    // Another table of that name (an administrator's own) is nobody's staff table to take.
    if (columns != static_cast<std::int64_t>(staff_columns.size()))
        return false;
    result_ptr row = db_query(connection, "SELECT 1 FROM " + sql_identifier(table) + " LIMIT 1");
    if (!row)
        return std::nullopt;
    // A single row is enough to show the table is in use.
    if (db_row_count(row) > 0)
        return false;
    const std::optional<bool> owned = staff_table_has_account(connection, table);
    if (!owned)
        return std::nullopt;
    if (*owned)
        return false;
    // The table of an account that was removed may be empty too; its attendance rows and
    // messages, which name it, must not come to a new account.
    const std::string name = sql_value(connection, table);
    // The LIMIT applies to the whole UNION ALL, so one match in either kaoqinbiao or liuyan is
    // enough to make the table not spare.
    result_ptr named = db_query(connection, "SELECT 1 FROM kaoqinbiao WHERE `所属用户表` = " + name +
                                                " UNION ALL SELECT 1 FROM liuyan WHERE banquan = " + name + " LIMIT 1");
    if (!named)
        return std::nullopt;
    return db_row_count(named) == 0;
}
