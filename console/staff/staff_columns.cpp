/*
 * Converts between staff records and rows of the shared list layout, and collects YY numbers from
 * rows. Record field k sits in column k + 1, counting from nickname_column, so column 0 stays free
 * for the list's row number.
 */
#include "staff/staff_columns.h"

#include "text/encoding.h"

#include <span>

std::vector<report_column> staff_list_columns() {
    return {
        {"编号"_gbk, 40},     {"昵称"_gbk, 100},     {"部门"_gbk, 50},           {"职位"_gbk, 50},
        {"YY号"_gbk, 100},    {"QQ号"_gbk, 100},     {"微信号"_gbk, 100},        {"手机号"_gbk, 100},
        {"在线时间"_gbk, 80}, {"入会时间"_gbk, 150}, {"审核人/考核人"_gbk, 100}, {"地址"_gbk, 0},
        {"备注"_gbk, 150},    {"状态"_gbk, 50},
    };
}

report_cells staff_cells_of(staff_row_view record) {
    report_cells cells(staff_column_count);
    // The span starts at the nickname column, so the converted values fill every cell after column
    // 0.
    utf8_to_gbk_each(record, std::span(cells).subspan(nickname_column));
    return cells;
}

staff_row staff_row_of(const report_cells& cells) {
    staff_row record;
    // Both bounds apply, so a short row fills only the fields it has: a row of 5 cells fills
    // fields 0 to 3, and the rest keep their defaults.
    for (std::size_t column = nickname_column; column < staff_column_count && column < cells.size(); ++column)
        staff_value(record, column - nickname_column) = gbk_to_utf8(cells[column]);
    return record;
}

std::vector<std::string> yy_numbers_of(const std::vector<report_cells>& rows) {
    std::vector<std::string> numbers;
    for (const report_cells& row : rows)
        numbers.push_back(row.size() > yy_column ? row[yy_column] : std::string());
    return numbers;
}

std::vector<std::string> ticked_yy_numbers(const report_model& rows) {
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < rows.row_count(); ++i)
        if (rows.is_ticked(i))
            numbers.push_back(rows.cell(i, yy_column));
    return numbers;
}
