#include "attendance_queries.h"
#include "clockin_actions.h"
#include "member_lock.h"
#include "member_lookup.h"

#include "db/connection.h"
#include "db/duty_date_condition.h"
#include "db/sql_quote.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

clockin_messages ask_for_leave(db_connection* connection, const std::string& yy) {
    const QDateTime now = current_date_time();
    clockin_messages messages;
    auto serialised = member_lock::acquire(connection, yy);
    if (connection && !serialised)
        return {"请假失败！"_gbk};

    const std::string database = sql_identifier(db_database_name(connection));
    auto value = [&](const std::string& gbk) { return sql_value(connection, gbk); };
    auto stored = [&](const std::string& utf8) { return sql_value_utf8(connection, utf8); };

    bool found = find_member_table(connection, yy, [&](const std::string& table, const staff_row& member) {
        if (member.status == "离职") {
            messages.push_back("离职人员不能打卡！"_gbk);
            return false;
        }
        // Leaves and other records of today count in either date form and in any number.
        if (count_rows(connection, "select *from kaoqinbiao where YY号=" + value(yy) + " and " +
                                       either_duty_date(connection, "值班日期 =", now) + " and 是否出勤 ='×'") > 0) {
            messages.push_back("你今天已请过假了！"_gbk);
            return false;
        }
        if (count_rows(connection, "select *from kaoqinbiao where YY号=" + value(yy) + " and " +
                                       either_duty_date(connection, "值班日期 =", now)) > 0) {
            messages.push_back("你今天已经打过卡，不能请假"_gbk);
            return false;
        }
        const bool written = db_execute(
            connection,
            "INSERT INTO " + database +
                ".`kaoqinbiao` (`昵称`, `部门`, `职位`, `YY号`, `在线时间`, `是否出勤`, `值班日期`, `值班时间`, "
                "`备注`, `消息留言`, `状态`, `上档时间`, `下档时间`, `所属用户表`) VALUES (" +
                stored(member.nickname) + ", " + stored(member.department) + ", " +
                stored(member.position) + ", " + stored(member.yy) + ", " +
                stored(member.online_hours) + ", '×', " + value(padded_duty_date_text(now)) + ", " +
                value(clock_time_text(now)) + ", " + stored(member.remark) +
                ", ' ', '请假', '请假', '请假', " + value(table) + ");");
        messages.push_back(written ? "请假成功！"_gbk : "请假失败！"_gbk);
        return true;
    });
    if (!found)
        messages.push_back("用户不存在！"_gbk);
    return messages;
}
