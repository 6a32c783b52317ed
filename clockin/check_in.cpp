#include "attendance_queries.h"
#include "clockin_actions.h"
#include "member_lock.h"
#include "member_lookup.h"

#include "db/connection.h"
#include "db/transaction.h"
#include "db/duty_date_condition.h"
#include "db/sql_quote.h"
#include "records/staff_rows.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

clockin_messages check_in(db_connection* connection, const std::string& yy) {
    const QDateTime now = current_date_time();
    clockin_messages messages;
    auto serialised = member_lock::acquire(connection, yy);
    if (connection && !serialised)
        return {"今天上档失败！"_gbk};

    const std::string today = today_duty_date(now);
    const std::string database = sql_identifier(db_database_name(connection));
    auto value = [&](const std::string& gbk) { return sql_value(connection, gbk); };
    auto stored = [&](const std::string& utf8) { return sql_value_utf8(connection, utf8); };

    bool found = find_member_table(connection, yy, [&](const std::string& table, const staff_row& member) {
        if (member.status == "离职") {
            messages.push_back("离职人员禁止打卡！"_gbk);
            return true;
        }
        // A leave of today, whichever form its date was written in, ends the action.
        if (count_rows(connection, "select *from kaoqinbiao where YY号=" + value(yy) + " and 是否出勤='×' and " +
                                       either_duty_date(connection, "值班日期 =", now)) > 0) {
            messages.push_back("你今天已请假"_gbk);
            return false;
        }
        if (count_rows(connection, "select *from kaoqinbiao where YY号=" + value(yy) + " and 值班日期=" +
                                       value(today)) > 0) {
            messages.push_back("你今天已上过档了！"_gbk);
            return true;
        }
        const std::string row_yy = member.yy;
        const std::string insert =
            "INSERT INTO " + database +
            ".`kaoqinbiao` (`昵称`, `部门`, `职位`, `YY号`, `在线时间`, `是否出勤`, `值班日期`, `值班时间`, "
            "`备注`, `消息留言`, `状态`, `上档时间`, `下档时间`, `所属用户表`) VALUES (" +
            stored(member.nickname) + ", " + stored(member.department) + ", " +
            stored(member.position) + ", " + stored(row_yy) + ", " +
            stored(member.online_hours) + ", '√', " + value(today) + ", " +
            value(clock_time_text(now)) + ", ' ', ' ', '在线', " + value(stamp_date_text(now)) + ", ' ', " +
            value(table) + ");";
        // The typed number selects the same rows as the stored one: the server compared them equal.
        const std::string online = set_member_status_statement(connection, table, yy, "在线");
        messages.push_back(db_run_in_transaction(connection, {insert, online}) ? "今天上档成功！"_gbk
                                                                          : "今天上档失败！"_gbk);
        return true;
    });
    if (!found)
        messages.push_back("用户不存在！"_gbk);
    return messages;
}
