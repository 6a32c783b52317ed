#include "records/staff_row_writes.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "db/transaction.h"
#include "records/staff_tables.h"

#include <array>

namespace {

std::array<const std::string*, 13> values_in_table_order(const staff_row& row) {
    return {&row.nickname, &row.department, &row.position, &row.yy,       &row.qq,
            &row.wechat,   &row.phone,      &row.online_hours, &row.joined, &row.reviewer,
            &row.address,  &row.remark,     &row.status};
}

}  // namespace

std::string insert_staff_row_statement(db_connection* connection, const std::string& table,
                                       const staff_row& row) {
    std::string statement = "INSERT INTO " + sql_identifier(db_database_name(connection)) + "." +
                            sql_identifier(table) + " (";
    for (std::size_t i = 0; i < staff_columns.size(); ++i)
        statement += (i ? ", `" : "`") + std::string(staff_columns[i]) + "`";
    statement += ") VALUES (";
    const auto values = values_in_table_order(row);
    static_assert(std::tuple_size_v<decltype(values)> == staff_columns.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        statement += (i ? ", " : "") + sql_value_utf8(connection, *values[i]);
    return statement + ");";
}

std::string delete_member_rows_statement(db_connection* connection, const std::string& table,
                                         const std::string& yy_utf8) {
    return "DELETE FROM " + sql_identifier(table) + " WHERE `YY号` = " + sql_value_utf8(connection, yy_utf8);
}

bool replace_member_row(db_connection* connection, const std::string& table, const staff_row& row) {
    if (table.empty())
        return false;
    return db_run_in_transaction(connection, {delete_member_rows_statement(connection, table, row.yy),
                                              insert_staff_row_statement(connection, table, row)});
}

bool store_imported_member_row(db_connection* connection, const std::string& table, const staff_row& row) {
    if (table.empty())
        return false;
    return db_run_in_transaction(connection, [&] {
        const result_ptr same_number = db_query(connection, "select *from " + sql_identifier(table) +
                                                                " where YY号=" + sql_value_utf8(connection, row.yy));
        if (!same_number)
            return false;
        if (db_row_count(same_number) == 1 &&
            !db_execute(connection, delete_member_rows_statement(connection, table, row.yy)))
            return false;
        return db_execute(connection, insert_staff_row_statement(connection, table, row));
    });
}
