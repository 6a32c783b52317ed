#include "records/staff_row_writes.h"

#include "db/connection.h"
#include "db/lost_commit.h"
#include "db/sql_quote.h"
#include "db/text_condition.h"
#include "db/transaction.h"
#include "records/staff_tables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

std::array<const std::string*, 13> values_in_table_order(const staff_row& row) {
    return {&row.nickname,     &row.department, &row.position, &row.yy,      &row.qq,     &row.wechat, &row.phone,
            &row.online_hours, &row.joined,     &row.reviewer, &row.address, &row.remark, &row.status};
}

// "INSERT INTO `db`.`table` (`昵称`, ... `状态`) VALUES ", for the rows' values to follow.
std::string insert_staff_rows_head(db_connection* connection, const std::string& table) {
    std::string statement =
        "INSERT INTO " + sql_identifier(db_database_name(connection)) + "." + sql_identifier(table) + " (";
    for (std::size_t i = 0; i < staff_columns.size(); ++i)
        statement += (i ? ", `" : "`") + std::string(staff_columns[i]) + "`";
    return statement + ") VALUES ";
}

// "(...)": the row's 13 values in table order.
std::string staff_row_values(db_connection* connection, const staff_row& row) {
    std::string values = "(";
    const auto in_order = values_in_table_order(row);
    static_assert(std::tuple_size_v<decltype(in_order)> == staff_columns.size());
    for (std::size_t i = 0; i < in_order.size(); ++i)
        values += (i ? ", " : "") + sql_value_utf8(connection, *in_order[i]);
    return values + ")";
}

std::vector<std::string> numbers_of(std::span<const staff_row> rows) {
    std::vector<std::string> numbers;
    numbers.reserve(rows.size());
    for (const staff_row& row : rows)
        numbers.push_back(row.yy);
    return numbers;
}

// What makes two numbers one member: the column's comparison (its collation: "abc" may
// equal "ABC "), which the union takes over the literals', and the same characters beyond
// U+FFFF, which the collation weighs alike.
std::string same_number_partition(db_connection* connection) {
    return "PARTITION BY `number`, " + sql_characters_weighed_alike(connection, "`number`");
}

// A digest of the 13 values, byte for byte (the column's collation would take "abc" for
// "ABC "): `values` are the SQL expressions of the values in table order. NULL when a value
// is NULL, which no row of ours holds.
std::string values_print(const std::array<std::string, 13>& values) {
    std::string joined;
    for (const std::string& value : values)
        joined += (joined.empty() ? "" : ", ") + ("LENGTH(" + value + "), ':', " + value);
    return "MD5(CONCAT(" + joined + "))";
}

// The print of a table's record.
std::string record_print() {
    std::array<std::string, 13> columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = "`" + std::string(staff_columns[i]) + "`";
    return values_print(columns);
}

// The print of a row about to be written.
std::string row_print(db_connection* connection, const staff_row& row) {
    std::array<std::string, 13> literals;
    const auto in_order = values_in_table_order(row);
    for (std::size_t i = 0; i < literals.size(); ++i)
        literals[i] = sql_value_utf8(connection, *in_order[i]);
    return values_print(literals);
}

// What the store one by one would find for each member in turn: how many records of its
// number the table held before this batch (the same for every member of one number), and
// the last member of the batch that names the same number. Numbers are compared as the
// statements on the table compare them (same_number_partition).
using member_count = imported_member_before;

std::optional<std::vector<member_count>> count_members(db_connection* connection, const std::string& table,
                                                       std::span<const staff_row> rows) {
    std::string places;
    for (std::size_t i = 0; i < rows.size(); ++i)
        places += (i ? ", (" : "(") + sql_value_utf8(connection, rows[i].yy) + ", " + std::to_string(i) + ")";
    result_ptr counted = db_query(
        connection,
        "SELECT `place`, `stored`, `last_place` FROM (SELECT `place`, COUNT(*) OVER `same` - COUNT(`place`) OVER "
        "`same` AS `stored`, MAX(`place`) OVER `same` AS `last_place` FROM (SELECT `YY号` AS `number`, NULL AS "
        "`place` FROM " +
            sql_identifier(table) + " WHERE " + sql_text_in_utf8(connection, "`YY号`", numbers_of(rows)) +
            " UNION ALL VALUES " + places + ") AS `numbers` WINDOW `same` AS (" + same_number_partition(connection) +
            ")) AS `counted` WHERE `place` IS NOT NULL");
    if (!counted || db_row_count(counted) != rows.size())
        return std::nullopt;
    std::vector<member_count> counts(rows.size());
    std::vector<bool> seen(rows.size(), false);
    for (std::size_t r = 0; r < rows.size(); ++r, db_next_row(counted)) {
        std::int64_t place = -1, stored = 0, last = -1;
        db_read_field_at(counted, 0, place);
        db_read_field_at(counted, 1, stored);
        db_read_field_at(counted, 2, last);
        if (place < 0 || last < place || static_cast<std::size_t>(last) >= rows.size() ||
            seen[static_cast<std::size_t>(place)])
            return std::nullopt;
        seen[static_cast<std::size_t>(place)] = true;
        counts[static_cast<std::size_t>(place)] = {stored, static_cast<std::size_t>(last)};
    }
    return counts;
}

// At most how many bytes a member adds to one of the statements of a batch (each of them
// holds less than the sum).
std::size_t member_statement_bytes(const staff_row& row) {
    // Escaping at most doubles a value; each value also takes its quotes and a separator.
    std::size_t bytes = 4;
    for (const std::string* value : values_in_table_order(row))
        bytes += 2 * value->size() + 4;
    // The number again: twice in the count, with its place, and once in the delete; each
    // time it is compared, the condition on its characters beyond U+FFFF too.
    return bytes + 3 * (2 * row.yy.size() + 4) + 24 + 3 * text_condition_extra_bytes("`YY号`", row.yy);
}

}  // namespace

std::string insert_staff_row_statement(db_connection* connection, const std::string& table, const staff_row& row) {
    return insert_staff_rows_head(connection, table) + staff_row_values(connection, row) + ";";
}

std::string delete_member_rows_statement(db_connection* connection, const std::string& table,
                                         const std::string& yy_utf8) {
    return "DELETE FROM " + sql_identifier(table) + " WHERE " +
           sql_text_equals_utf8(connection, "`YY号`", " = ", yy_utf8);
}

bool replace_member_row(db_connection* connection, const std::string& table, const staff_row& row) {
    if (table.empty())
        return false;
    return db_transaction_confirmed(connection,
                                    {delete_member_rows_statement(connection, table, row.yy),
                                     insert_staff_row_statement(connection, table, row)},
                                    [&] { return replaced_member_row_found(connection, table, row); }) ==
           transaction_end::committed;
}

std::optional<bool> replaced_member_row_found(db_connection* connection, const std::string& table,
                                              const staff_row& row) {
    result_ptr found = db_query(connection, "SELECT COUNT(*), COALESCE(SUM(" + record_print() + " = " +
                                                row_print(connection, row) + "), 0) FROM " + sql_identifier(table) +
                                                " WHERE " + sql_text_equals_utf8(connection, "`YY号`", " = ", row.yy));
    std::int64_t records = 0, same = 0;
    if (!db_read_field_at(found, 0, records) || !db_read_field_at(found, 1, same))
        return std::nullopt;
    return records == 1 && same == 1;
}

transaction_end store_imported_member_rows(db_connection* connection, const std::string& table,
                                           std::span<const staff_row> rows,
                                           std::vector<imported_member_before>* found_before) {
    if (table.empty())
        return transaction_end::rolled_back;
    if (rows.empty())
        return transaction_end::committed;
    return db_transaction(connection, [&] {
        const std::optional<std::vector<member_count>> counts = count_members(connection, table, rows);
        if (!counts)
            return false;
        if (found_before)
            *found_before = *counts;
        // One by one, a member whose number had at most one record replaces it, and the
        // next member of that number replaces that member in turn: of those only the last
        // stays, and the old record goes. Beside two or more records every member is added.
        std::vector<std::string> only_records;
        std::string added, replaced;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const member_count& count = (*counts)[i];
            std::string& values = count.records >= 2 || count.last_of_number == i ? added : replaced;
            values += (values.empty() ? "" : ", ") + staff_row_values(connection, rows[i]);
            if (count.records == 1 && count.last_of_number == i)
                only_records.push_back(rows[i].yy);
        }
        const std::string insert = insert_staff_rows_head(connection, table);
        // A member replaced by a later one is not added, but one by one it would have
        // failed if the table refused it: it is tried, then taken back.
        if (!replaced.empty() &&
            !(db_execute(connection, "SAVEPOINT `replaced`") && db_execute(connection, insert + replaced + ";") &&
              db_execute(connection, "ROLLBACK TO SAVEPOINT `replaced`")))
            return false;
        if (!only_records.empty() && !db_execute(connection, "DELETE FROM " + sql_identifier(table) + " WHERE " +
                                                                 sql_text_in_utf8(connection, "`YY号`", only_records)))
            return false;
        return db_execute(connection, insert + added + ";");
    });
}

std::optional<std::size_t> imported_members_found(db_connection* connection, const std::string& table,
                                                  std::span<const staff_row> rows,
                                                  const std::vector<imported_member_before>& found_before) {
    if (found_before.size() != rows.size())
        return std::nullopt;
    if (rows.empty())
        return 0;
    // For each member: the records of its number now, and those with exactly its values.
    // Numbers are compared as the statements compare them, as when the batch counted; the
    // values of the members and of the records, all in the union's columns, byte for byte.
    std::string members, columns;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        members += (i ? ", (" : "(") + sql_value_utf8(connection, rows[i].yy);
        for (const std::string* value : values_in_table_order(rows[i]))
            members += ", " + sql_value_utf8(connection, *value);
        members += ", " + std::to_string(i) + ")";
    }
    for (std::string_view column : staff_columns)
        columns += ", `" + std::string(column) + "`";
    result_ptr counted = db_query(
        connection,
        "SELECT `place`, `records`, `same_values` FROM (SELECT `place`, COUNT(*) OVER `number` - COUNT(`place`) "
        "OVER `number` AS `records`, COUNT(*) OVER `same` - COUNT(`place`) OVER `same` AS `same_values` FROM "
        "(SELECT `YY号` AS `number`" +
            columns + ", NULL AS `place` FROM " + sql_identifier(table) + " WHERE " +
            sql_text_in_utf8(connection, "`YY号`", numbers_of(rows)) + " UNION ALL VALUES " + members +
            ") AS `found` WINDOW `number` AS (" + same_number_partition(connection) + "), `same` AS (" +
            same_number_partition(connection) + ", " + record_print() + ")) AS `counted` WHERE `place` IS NOT NULL");
    if (!counted || db_row_count(counted) != rows.size())
        return std::nullopt;
    std::vector<std::int64_t> records(rows.size(), -1), same_values(rows.size(), -1);
    for (std::size_t r = 0; r < rows.size(); ++r, db_next_row(counted)) {
        std::int64_t place = -1;
        db_read_field_at(counted, 0, place);
        if (place < 0 || static_cast<std::size_t>(place) >= rows.size())
            return std::nullopt;
        db_read_field_at(counted, 1, records[static_cast<std::size_t>(place)]);
        db_read_field_at(counted, 2, same_values[static_cast<std::size_t>(place)]);
    }
    std::vector<std::size_t> members_of_number(rows.size(), 0);
    for (const imported_member_before& before : found_before) {
        if (before.last_of_number >= rows.size())
            return std::nullopt;
        ++members_of_number[before.last_of_number];
    }
    std::size_t found = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const imported_member_before& before = found_before[i];
        const std::size_t last = before.last_of_number;
        if (records[i] < 0 || same_values[last] < 0)
            return std::nullopt;
        const std::int64_t written = before.records >= 2 ? before.records + std::int64_t(members_of_number[last]) : 1;
        if (records[i] == written && same_values[last] >= 1)
            ++found;
    }
    return found;
}

std::size_t imported_batch_size(std::span<const staff_row> rows, std::size_t statement_bytes) {
    // What the statements hold besides the members' values: their words, the names of the
    // database, the table and the columns.
    constexpr std::size_t fixed_bytes = 4096;
    const std::size_t room = statement_bytes > fixed_bytes ? statement_bytes - fixed_bytes : 0;
    std::size_t taken = 0, bytes = 0;
    while (taken < rows.size() && taken < imported_batch_members) {
        bytes += member_statement_bytes(rows[taken]);
        if (taken > 0 && bytes > room)
            break;
        ++taken;
    }
    return taken;
}
