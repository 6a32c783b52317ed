#pragma once
// What the add panel "分组框1" hands out when "添加考勤资料" is pressed: its boxes as they
// stand (GBK texts), nothing checked or completed.

#include <QDate>

#include <string>

struct attendance_entry {
    std::string department;
    std::string position;
    std::string yy;
    std::string online_from;
    std::string online_to;
    std::string mark;  // "√", "×" or empty
    QDate duty_date;
    std::string duty_from;
    std::string duty_to;
    std::string remark;
};
