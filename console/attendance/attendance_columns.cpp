/*
 * Describes the attendance list's columns and turns an attendance row's UTF-8 fields into the
 * list's GBK cells.
 */
#include "attendance/attendance_columns.h"

#include "text/encoding.h"

std::vector<report_column> attendance_list_columns() {
    // Widths are in pixels. The titles go through `_gbk` like every other text in the list.
    return {
        {"编号"_gbk, 40},      {"昵称"_gbk, 100},    {"部门"_gbk, 50},      {"职位"_gbk, 50},
        {"YY号"_gbk, 100},     {"在线时间"_gbk, 80}, {"是否出勤"_gbk, 100}, {"值班日期"_gbk, 150},
        {"值班时间"_gbk, 100}, {"备注"_gbk, 150},    {"消息留言"_gbk, 200}, {"状态"_gbk, 50},
    };
}

// The cells follow the `attendance_column` order. The owner table and the check dates are not
// carried over, and column 0 is left for `shown_attendance_rows` to number.
report_cells attendance_cells_of(const attendance_row& row) {
    return {std::string(),
            utf8_to_gbk(row.nickname),
            utf8_to_gbk(row.department),
            utf8_to_gbk(row.position),
            utf8_to_gbk(row.yy),
            utf8_to_gbk(row.online_hours),
            utf8_to_gbk(row.present),
            utf8_to_gbk(row.duty_date),
            utf8_to_gbk(row.duty_time),
            utf8_to_gbk(row.remark),
            utf8_to_gbk(row.message),
            utf8_to_gbk(row.status)};
}
