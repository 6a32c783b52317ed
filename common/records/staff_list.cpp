/*
 * Reads and changes the records of an account's staff table by YY number. Single-member statements
 * share the WHERE clause built by of_member. The batch delete groups the numbers into IN lists and
 * runs them in one transaction. When the answer to the commit is lost, it counts the remaining
 * records through count_member_records, which splits the numbers the same way. Reads go through
 * db_query_rows, and the result's columns are mapped onto the staff columns by name.
 */
#include "records/staff_list.h"

#include "db/connection.h"
#include "db/lost_commit.h"
#include "db/query_helpers.h"
#include "db/sql_quote.h"
#include "db/text_condition.h"
#include "db/transaction.h"
#include "records/staff_tables.h"
#include "text/encoding.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

std::string of_member(db_connection* connection, const std::string& yy) {
    // The number is compared through sql_text_equals, so the single-member delete, the remark
    // update and the nickname update all match a member by the same condition.
    return " WHERE " + sql_text_equals(connection, "YY号", " = ", yy);
}

}  // namespace

bool read_all_staff_rows(db_connection* connection, const std::string& table,
                         const std::function<void(std::size_t)>& count,
                         const std::function<void(staff_row_view)>& take) {
    // Where each of the 13 columns stands in the result, found once; past the end for a
    // column that the table lacks (it reads as empty).
    std::array<std::size_t, staff_columns.size()> places{};
    // Called once with the result's column names and row count. A column the table lacks gets the
    // index columns.size(), and read below treats that index as absent.
    const auto start = [&](const std::vector<std::string>& columns, std::size_t rows) {
        for (std::size_t i = 0; i < staff_columns.size(); ++i)
            places[i] =
                static_cast<std::size_t>(std::find(columns.begin(), columns.end(), staff_columns[i]) - columns.begin());
        count(rows);
    };
    std::array<std::string_view, staff_columns.size()> values{};
    const auto read = [&](db_row_view fields) {
        for (std::size_t i = 0; i < places.size(); ++i)
            values[i] = places[i] < fields.size() ? fields[places[i]] : std::string_view();
        take(values);
    };
    // The whole table: a team larger than one screen is still shown, exported and searched
    // whole.
    return db_query_rows(connection, "SELECT * FROM  " + sql_identifier(table), start, read);
}

std::string delete_member_statement(db_connection* connection, const std::string& table, const std::string& yy) {
    return "DELETE FROM " + sql_identifier(table) + of_member(connection, yy) + " ";
}

std::vector<std::string> delete_members_statements(db_connection* connection, const std::string& table,
                                                   const std::vector<std::string>& yy_numbers,
                                                   std::size_t per_statement) {
    std::vector<std::string> statements;
    // A per_statement of zero would never advance the loop, so it is raised to one.
    per_statement = std::max<std::size_t>(per_statement, 1);
    for (std::size_t first = 0; first < yy_numbers.size(); first += per_statement) {
        // For 2500 numbers at 1000 per statement, the ranges are 0–999, 1000–1999 and 2000–2499,
        // giving three statements.
        const std::size_t end = std::min(yy_numbers.size(), first + per_statement);
        if (end - first == 1) {
            statements.push_back(delete_member_statement(connection, table, yy_numbers[first]));
            continue;
        }
        const std::span<const std::string> numbers(yy_numbers.data() + first, end - first);
        statements.push_back("DELETE FROM " + sql_identifier(table) + " WHERE " +
                             sql_text_in(connection, "YY号", numbers) + " ");
    }
    return statements;
}

bool delete_members(db_connection* connection, const std::string& table, const std::vector<std::string>& yy_numbers) {
    if (yy_numbers.empty())
        return true;
    // Used to confirm an unknown commit: true when none of the numbers has a record left, and none
    // when the count itself fails.
    const auto all_gone = [&]() -> std::optional<bool> {
        const std::optional<std::size_t> left = count_member_records(connection, table, yy_numbers);
        return left ? std::optional<bool>(*left == 0) : std::nullopt;
    };
    return db_transaction_confirmed(connection, delete_members_statements(connection, table, yy_numbers), all_gone) ==
           transaction_end::committed;
}

std::optional<std::size_t> count_member_records(db_connection* connection, const std::string& table,
                                                const std::vector<std::string>& yy_numbers) {
    std::size_t records = 0;
    // Counts in chunks of members_per_delete, so each IN list is no longer than one in the delete
    // statements.
    for (std::size_t first = 0; first < yy_numbers.size(); first += members_per_delete) {
        const std::size_t end = std::min(yy_numbers.size(), first + members_per_delete);
        const std::span<const std::string> numbers(yy_numbers.data() + first, end - first);
        std::int64_t counted = 0;
        if (!db_read_field_at(db_query(connection, "SELECT COUNT(*) FROM " + sql_identifier(table) + " WHERE " +
                                                       sql_text_in(connection, "YY号", numbers)),
                              0, counted))
            return std::nullopt;
        records += static_cast<std::size_t>(counted);
    }
    return records;
}

std::string insert_staff_statement(db_connection* connection, const std::string& table, const staff_row& row) {
    std::string names, values;
    for (std::size_t i = 0; i < staff_columns.size(); ++i) {
        const char* separator = i ? ", " : "";
        // Column names are backquoted in staff_columns order, and each value comes from
        // staff_value(row, i) at the same index, so names and values stay paired.
        names += separator + ("`" + std::string(staff_columns[i]) + "`");
        values += separator + sql_value_utf8(connection, staff_value(row, i));
    }
    return "INSERT INTO " + sql_identifier(db_database_name(connection)) + "." + sql_identifier(table) + " (" + names +
           ") VALUES (" + values + ");";
}

bool replace_member(db_connection* connection, const std::string& table, const std::string& yy, const staff_row& row) {
    // The delete comes before the insert so that the new row is not removed together with the old
    // records of the same number.
    return db_run_in_transaction(
        connection, {delete_member_statement(connection, table, yy), insert_staff_statement(connection, table, row)});
}

bool set_member_status(db_connection* connection, const std::string& table, const std::string& yy,
                       const std::string& status) {
    // The GBK status is converted to UTF-8 before set_member_status_statement builds the update.
    return execute_on_some_row(connection, set_member_status_statement(connection, table, yy, gbk_to_utf8(status)));
}

bool set_member_remark(db_connection* connection, const std::string& table, const std::string& yy,
                       const std::string& remark) {
    // The GBK remark is quoted with sql_value, while the nickname below, already UTF-8, uses
    // sql_value_utf8.
    return execute_on_some_row(connection, "UPDATE " + sql_identifier(table) + " SET 备注=" +
                                               sql_value(connection, remark) + of_member(connection, yy));
}

bool set_member_nickname(db_connection* connection, const std::string& table, const std::string& yy,
                         const std::string& nickname_utf8) {
    return db_execute(connection, "UPDATE " + sql_identifier(table) + " SET 昵称 =" +
                                      sql_value_utf8(connection, nickname_utf8) + of_member(connection, yy));
}
