/*
 * Reads and queries the per-account staff tables and builds one of their statements. A table of
 * member pointers, kept in staff_columns order, links each column name to a staff_row field, so
 * rows are read and indexed by column position. Lookups of one number across many tables share a
 * single UNION ALL statement, whose first column tags each row with its table's place. Every
 * result is freed before the function returns, and a failed query returns none.
 */
#include "records/staff_rows.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "db/text_condition.h"
#include "records/staff_tables.h"
#include "text/encoding.h"

#include <algorithm>
#include <array>

namespace {

// The fields of a staff_row in the order of staff_columns.
constexpr std::array<std::string staff_row::*, 13> staff_fields = {
    &staff_row::nickname, &staff_row::department, &staff_row::position,     &staff_row::yy,     &staff_row::qq,
    &staff_row::wechat,   &staff_row::phone,      &staff_row::online_hours, &staff_row::joined, &staff_row::reviewer,
    &staff_row::address,  &staff_row::remark,     &staff_row::status};
// Adding a column to staff_columns without adding its field here stops the build, so the two lists
// cannot drift apart.
static_assert(staff_fields.size() == staff_columns.size());

}  // namespace

std::string& staff_value(staff_row& row, std::size_t column) {
    // at() throws std::out_of_range for a column above 12 instead of reading past the table.
    return row.*staff_fields.at(column);
}

const std::string& staff_value(const staff_row& row, std::size_t column) {
    return row.*staff_fields.at(column);
}

staff_row read_staff_row(const result_ptr& result) {
    staff_row row;
    for (std::size_t i = 0; i < staff_columns.size(); ++i)
        db_read_field(result, staff_columns[i], row.*staff_fields[i]);
    return row;
}

namespace {

// One SELECT of `columns` per table of rows whose number is `yy`, joined by UNION ALL; the
// first column of each row, `batch_place`, is its table's place in `tables`.
std::string select_from_each_table(db_connection* connection, const std::vector<std::string>& tables,
                                   const std::string& columns, const std::string& yy) {
    // The condition on the number is built once and reused in every table's SELECT.
    const std::string holds_number = sql_text_equals(connection, "`YY号`", "=", yy);
    std::string statement;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (i)
            statement += " UNION ALL ";
        // `columns` is appended straight after the place column, so it must start with ", ". For
        // tables {a, b} this gives "SELECT 0 AS `batch_place`... FROM `a` WHERE ... UNION ALL
        // SELECT 1 AS `batch_place`... FROM `b` WHERE ...".
        statement += "SELECT " + std::to_string(i) + " AS `batch_place`" + columns + " FROM " +
                     sql_identifier(tables[i]) + " WHERE " + holds_number;
    }
    return statement;
}

}  // namespace

std::optional<std::vector<std::string>> list_staff_tables(db_connection* connection) {
    std::vector<std::string> tables;
    result_ptr listed = db_query(connection, "SHOW TABLES FROM " + sql_identifier(db_database_name(connection)));
    if (!listed)
        return std::nullopt;
    for (std::size_t i = 0, n = db_row_count(listed); i < n; ++i, db_next_row(listed)) {
        std::string name;
        db_read_field_at(listed, 0, name);
        // The test uses the name as the server listed it; only a kept name is converted to GBK.
        if (is_staff_table(name))
            tables.push_back(utf8_to_gbk(name));
    }
    db_free_result(listed);
    return tables;
}

std::optional<std::vector<staff_row>> member_rows(db_connection* connection, const std::string& table,
                                                  const std::string& yy) {
    std::vector<staff_row> rows;
    auto unit = db_lock(connection);  // the statement and the reason it failed stay together
    result_ptr result = db_query(connection, "select *from " + sql_identifier(table) + " where " +
                                                 sql_text_equals(connection, "YY号", "=", yy));
    // A statement the server refused does not return none here but goes on to yield the empty
    // list, which is what separates "not a staff table" from a lost answer.
    if (!result && db_last_failure(connection) != db_failure::refused)
        return std::nullopt;
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result))
        rows.push_back(read_staff_row(result));
    db_free_result(result);
    return rows;
}

std::optional<std::vector<tagged_staff_row>> member_rows_of_tables(db_connection* connection,
                                                                   const std::vector<std::string>& tables,
                                                                   const std::string& yy) {
    std::string columns;
    for (std::string_view column : staff_columns)
        columns += ", `" + std::string(column) + "`";
    result_ptr result = db_query(connection, select_from_each_table(connection, tables, columns, yy));
    if (!result)
        return std::nullopt;
    std::vector<tagged_staff_row> rows;
    // Reserves one slot per returned row, since each row becomes exactly one tagged row.
    rows.reserve(db_row_count(result));
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        std::int64_t place = 0;
        db_read_field_at(result, 0, place);
        // The first column, read as an integer, becomes the row's table place; the rest is read by
        // name.
        rows.push_back({static_cast<std::size_t>(place), read_staff_row(result)});
    }
    db_free_result(result);
    return rows;
}

std::optional<std::vector<std::size_t>> member_places_of_tables(db_connection* connection,
                                                                const std::vector<std::string>& tables,
                                                                const std::string& yy) {
    result_ptr result = db_query(connection, select_from_each_table(connection, tables, "", yy));
    if (!result)
        return std::nullopt;
    std::vector<std::size_t> places;
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        std::int64_t place = 0;
        db_read_field_at(result, 0, place);
        // A place outside the list asked is dropped.
        if (place >= 0 && static_cast<std::size_t>(place) < tables.size())
            places.push_back(static_cast<std::size_t>(place));
    }
    db_free_result(result);
    // A table holding several rows of the number answers once per row. Sorting and removing
    // duplicates leaves each place once, in order: places 2, 0, 2 become 0, 2.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

std::string set_member_status_statement(db_connection* connection, const std::string& table, const std::string& yy,
                                        const std::string& status) {
    // The status is quoted as a UTF-8 value, while the number's comparison is built by
    // sql_text_equals.
    return "UPDATE " + sql_identifier(table) + " SET 状态 =" + sql_value_utf8(connection, status) + " WHERE " +
           sql_text_equals(connection, "YY号", " = ", yy);
}
