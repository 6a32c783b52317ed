#pragma once
// The work behind "添加用户" of the profile window: the member's row built from what the
// window holds, and its addition to the account's personnel table.

#include "records/staff_rows.h"

#include <QDate>

#include <string>

struct session;

// The texts of the window's boxes (GBK, as they stand) and the calendar's date.
struct member_form {
    std::string nickname;
    std::string department;
    std::string position;
    std::string yy;
    std::string qq;
    std::string wechat;
    std::string phone;
    std::string online_from;
    std::string online_to;
    std::string reviewer;
    std::string address;
    std::string remark;
    QDate join_date;
};

// The row as the table stores it (UTF-8): 在线时间 is start "-" end, 入会时间 the date in
// the duty-date form that the console's panel writes and reads back ("2024年3月5日"),
// 状态 "离线".
staff_row member_staff_row(const member_form& form);

enum class member_addition { added, failed, no_connection };

// Opens the session's connection afresh in place of the old one (which is closed), then
// writes the row into the account's personnel table, replacing any row of the same YY
// number. Without a table nothing is written; without a connection nothing is tried.
member_addition add_member_record(const session& signed_in, const member_form& form);

// "加入成功", "加入失败" or "数据库连接失败！" (GBK).
std::string member_addition_message(member_addition outcome);
