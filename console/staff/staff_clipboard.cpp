/*
 * Builds the clipboard text of one staff-layout row by giving labelled_lines each label with its
 * column. The order of this table, not the column order, sets the line order, and the row number
 * and status columns are left out.
 */
#include "staff/staff_clipboard.h"

#include "lists/labelled_lines.h"
#include "staff/staff_columns.h"

std::string staff_clipboard_text(const report_cells& row) {
    return labelled_lines(row, {
                                   {"用户昵称：", nickname_column},
                                   {"部门：", department_column},
                                   {"职位：", position_column},
                                   {"YY号：", yy_column},
                                   {"QQ号：", qq_column},
                                   {"微信号：", wechat_column},
                                   {"手机号：", phone_column},
                                   {"在线时间：", online_hours_column},
                                   {"入会时间：", joined_column},
                                   {"审核人/考核人：", reviewer_column},
                                   {"地址：", address_column},
                                   {"备注：", remark_column},
                               });
}
