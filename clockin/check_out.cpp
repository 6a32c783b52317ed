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

clockin_messages check_out(db_connection* connection, const std::string& yy) {
    const QDateTime now = current_date_time();
    clockin_messages messages;
    auto serialised = member_lock::acquire(connection, yy);
    if (connection && !serialised)
        return {"今天下档失败！"_gbk};

    const std::string today = today_duty_date(now);
    const std::string stamp = stamp_date_text(now);
    auto value = [&](const std::string& gbk) { return sql_value(connection, gbk); };

    bool found = find_member_table(connection, yy, [&](const std::string& table, const staff_row& member) {
        const std::string status = member.status;
        // The check-in time of today's first record; empty when there is none.
        std::string check_in_time;
        result_ptr record = db_query(connection, "select *from kaoqinbiao where YY号=" + value(yy) +
                                                     " and 值班日期 =" + value(today));
        db_read_field(record, "值班时间", check_in_time);
        db_free_result(record);

        if (status == "离职") {
            messages.push_back("离职人员禁止打卡！"_gbk);
            return true;
        }
        if (check_in_time.empty()) {
            messages.push_back("今天还没上过档！请先上档！"_gbk);
            return false;
        }
        if (count_rows(connection, "select *from kaoqinbiao where YY号=" + value(yy) + " and 是否出勤='×' and " +
                                       either_duty_date(connection, "值班日期 =", now)) > 0) {
            messages.push_back("你今天已请假"_gbk);
            return false;
        }
        if (count_rows(connection, "select *from kaoqinbiao where YY号=" + value(yy) + " and 下档时间=" +
                                       value(stamp) + " and 值班日期 =" + value(today)) > 0) {
            messages.push_back("你今天已下过档了！请勿重复下档！"_gbk);
            return true;
        }
        const std::string todays_rows = " WHERE YY号 = " + value(yy) + " and 值班日期 =" + value(today);
        const bool done = db_run_in_transaction(
            connection,
            {"UPDATE kaoqinbiao SET 值班时间 = " +
                 sql_value_utf8(connection, check_in_time + "-" + gbk_to_utf8(clock_time_text(now))) + todays_rows,
             "UPDATE kaoqinbiao SET 下档时间 = " + value(stamp) + todays_rows,
             set_member_status_statement(connection, table, yy, "离线"),
             "UPDATE kaoqinbiao SET 状态 ='离线'" + todays_rows});
        messages.push_back(done ? "今天下档成功！"_gbk : "今天下档失败！"_gbk);
        return true;
    });
    if (!found)
        messages.push_back("用户不存在！"_gbk);
    return messages;
}
