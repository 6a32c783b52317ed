#pragma once
// The rows of the staff tables, one table per account (see staff_tables.h).
//
// A staff_row holds its values as the server stores them (UTF-8): the clock-in client
// copies them into attendance rows, and a copy must arrive unchanged even where a value
// has no GBK form. Table names and typed numbers are GBK, as the program holds them.

#include "db/connection.h"
#include "records/staff_tables.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct staff_row {
    std::string nickname;      // 昵称
    std::string department;    // 部门
    std::string position;      // 职位
    std::string yy;            // YY号
    std::string qq;            // QQ号
    std::string wechat;        // 微信号
    std::string phone;         // 手机号码
    std::string online_hours;  // 在线时间
    std::string joined;        // 入会时间
    std::string reviewer;      // 审核人
    std::string address;       // 地址
    std::string remark;        // 备注
    std::string status;        // 状态: "在线", "离线" or "离职"
};

// A record as the server sent it: its 13 values in table order (UTF-8; a column the table
// lacks reads as empty), valid only during the call that hands it over.
using staff_row_view = std::span<const std::string_view, staff_columns.size()>;

// The value of the row's column at `column` of staff_columns (0 to 12).
std::string& staff_value(staff_row& row, std::size_t column);
const std::string& staff_value(const staff_row& row, std::size_t column);

// The row under the result's cursor, read by column name; a column the result lacks reads
// as empty.
staff_row read_staff_row(const result_ptr& result);

// The tables of the connection's database that count as staff tables: every one but
// the four fixed tables, in the server's order, as GBK names. None when listing fails.
std::optional<std::vector<std::string>> list_staff_tables(db_connection* connection);

// The rows of `table` whose number is `yy`, in the server's order; empty when there are
// none or the server refused the statement (not a staff table after all). None when no
// answer came (the session lost, the server gone), which says nothing of the table. A
// column the table lacks reads as empty.
std::optional<std::vector<staff_row>> member_rows(db_connection* connection, const std::string& table,
                                                  const std::string& yy);

// A member row of one table among several asked at once.
struct tagged_staff_row {
    std::size_t table_place = 0;  // the table's place in the list asked
    staff_row row;
};

// The rows of every table of `tables` whose number is `yy`, asked in one statement, in the
// server's order. None when the statement fails (a table lacks one of the 13 columns, say).
std::optional<std::vector<tagged_staff_row>> member_rows_of_tables(db_connection* connection,
                                                                   const std::vector<std::string>& tables,
                                                                   const std::string& yy);

// The places in `tables` of the tables that hold a row whose number is `yy`, in ascending
// order, asked in one statement that reads only the index on the number (the rows too for
// a number with characters beyond U+FFFF, which the index weighs alike). None when the
// statement fails (a table lacks the column, say).
std::optional<std::vector<std::size_t>> member_places_of_tables(db_connection* connection,
                                                                const std::vector<std::string>& tables,
                                                                const std::string& yy);

// The statement that sets `状态` of the rows of `table` whose number is `yy`; `status` is
// UTF-8 ("在线", "离线"), for a transaction of the caller's.
std::string set_member_status_statement(db_connection* connection, const std::string& table, const std::string& yy,
                                        const std::string& status);
