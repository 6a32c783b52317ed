/*
 * Builds the clipboard text from one list row by pairing GBK labels with column indexes. The order
 * of the pairs is the order of the lines, so the nickname comes first and the duty time last.
 * Columns 0 and 9 to 11 have no pair and are left out.
 */
#include "attendance/attendance_clipboard.h"

#include "attendance/attendance_columns.h"
#include "lists/labelled_lines.h"

std::string attendance_clipboard_text(const report_cells& row) {
    return labelled_lines(row, {
                                   {"用户昵称：", attendance_nickname_column},
                                   {"部门：", attendance_department_column},
                                   {"职位：", attendance_position_column},
                                   {"YY号：", attendance_yy_column},
                                   {"在线时间：", attendance_online_hours_column},
                                   {"是否出勤：", attendance_present_column},
                                   {"值班日期：", attendance_duty_date_column},
                                   {"值班时间：", attendance_duty_time_column},
                               });
}
