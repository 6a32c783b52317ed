/*
 * Builds and runs the statements on table kaoqinbiao. A table of column names paired with member
 * pointers drives both reading a whole row (read_rows) and writing one
 * (insert_attendance_statement), so both use one column order. Member numbers are matched through
 * sql_text_equals; dates and owner tables are matched by plain equality, or by the either_duty_*
 * conditions that accept both date forms. The grid reads return member keys computed by the
 * server, so callers can group numbers the server holds equal. Some functions only return
 * statement text for the caller to run in its own transaction.
 */
#include "records/attendance.h"

#include "db/comparison_key.h"
#include "db/connection.h"
#include "db/query_helpers.h"
#include "db/sql_quote.h"
#include "db/text_condition.h"
#include "records/duty_date_condition.h"
#include "records/staff_rows.h"
#include "text/encoding.h"

#include <array>
#include <string_view>

namespace {

// A column's name paired with a pointer to the attendance_row field that holds it; row.*field
// reaches that field on any row, so one loop serves all 14 columns.
struct attendance_column {
    std::string_view name;
    std::string attendance_row::*field;
};

// The 14 columns in table order.
constexpr std::array<attendance_column, 14> attendance_columns = {{
    {"昵称", &attendance_row::nickname},
    {"部门", &attendance_row::department},
    {"职位", &attendance_row::position},
    {"YY号", &attendance_row::yy},
    {"在线时间", &attendance_row::online_hours},
    {"是否出勤", &attendance_row::present},
    {"值班日期", &attendance_row::duty_date},
    {"值班时间", &attendance_row::duty_time},
    {"备注", &attendance_row::remark},
    {"消息留言", &attendance_row::message},
    {"状态", &attendance_row::status},
    {"上档时间", &attendance_row::checked_in},
    {"下档时间", &attendance_row::checked_out},
    {"所属用户表", &attendance_row::owner_table},
}};

// The base select of every row of a number; callers append " and …" conditions, as has_row_of_day
// appends the day.
std::string rows_of(db_connection* connection, const std::string& yy) {
    return "select *from kaoqinbiao where " + sql_text_equals(connection, "YY号", "=", yy);
}

// A condition without WHERE, meant to follow one: the owner's rows marked present. The mark passes
// through the _gbk literal before sql_value quotes it.
std::string attended_rows_of(db_connection* connection, const std::string& owner_table) {
    return "所属用户表=" + sql_value(connection, owner_table) + " and 是否出勤=" + sql_value(connection, "√"_gbk);
}

// What tells members apart as GROUP BY and = on the number do: the number's weight under
// its column's collation, trailing blanks dropped, in hex; "-" for a row without a number
// (NULL, which a result gives as the empty text, as it gives an empty number).
std::string member_key_of(const std::string& column) {
    // HEX, WEIGHT_STRING and TRIM all pass a NULL through unchanged, so only IFNULL needs to catch
    // it. "e1001 " and "e1001" lose the blank first and then share one weight and one hex key.
    return "IFNULL(HEX(WEIGHT_STRING(TRIM(TRAILING ' ' FROM " + column + "))), '-')";
}

// Every row of a result (freed), the 14 columns read by name.
std::vector<attendance_row> read_rows(result_ptr& result) {
    std::vector<attendance_row> rows;
    // The row count is read once to size the vector and once to bound the loop; each row is filled
    // column by column through the member pointers.
    rows.reserve(db_row_count(result));
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        attendance_row& row = rows.emplace_back();
        for (const attendance_column& column : attendance_columns)
            db_read_field(result, column.name, row.*column.field);
    }
    db_free_result(result);
    return rows;
}

}  // namespace

// The staff fields are copied byte for byte, since both rows hold UTF-8. Only owner_table arrives
// in GBK, so it is converted to the stored form. The day's fields stay empty for the caller.
attendance_row attendance_row_of(const staff_row& member, const std::string& owner_table) {
    attendance_row row;
    row.nickname = member.nickname;
    row.department = member.department;
    row.position = member.position;
    row.yy = member.yy;
    row.online_hours = member.online_hours;
    row.owner_table = gbk_to_utf8(owner_table);
    return row;
}

std::string insert_attendance_statement(db_connection* connection, const attendance_row& row) {
    std::string names, values;
    for (const attendance_column& column : attendance_columns) {
        // The separator is empty before the first column, so names becomes "`昵称`, `部门`, …" with no
        // leading comma. The values follow in the same order, all through sql_value_utf8 because
        // the row holds UTF-8.
        const char* separator = names.empty() ? "" : ", ";
        names += separator + ("`" + std::string(column.name) + "`");
        values += separator + sql_value_utf8(connection, row.*column.field);
    }
    return "INSERT INTO " + sql_identifier(db_database_name(connection)) + ".`kaoqinbiao` (" + names + ") VALUES (" +
           values + ");";
}

std::optional<std::vector<attendance_row>> newest_attendance_rows(db_connection* connection,
                                                                  const std::string& owner_table, std::size_t count) {
    // Taken over this account's rows only, and the newest of them, so that today's
    // check-ins show however many rows the table holds.
    result_ptr result =
        db_query(connection, "SELECT * FROM  `kaoqinbiao` WHERE 所属用户表 = " + sql_value(connection, owner_table) +
                                 " ORDER BY id DESC LIMIT 0 , " + std::to_string(count));
    if (!result)
        return std::nullopt;
    return read_rows(result);
}

std::optional<std::vector<attended_member>> attended_members(db_connection* connection,
                                                             const std::string& owner_table) {
    // The grouping jumps from number to number in the index on the number, the account, the
    // mark and the id: a few index reads per member, however many rows each member has.
    result_ptr result =
        db_query(connection, "SELECT k.`昵称`, k.`部门`, k.`职位`, k.`YY号`, " + member_key_of("k.`YY号`") +
                                 " AS member FROM kaoqinbiao k JOIN (SELECT MIN(id) AS first, "
                                 "MAX(id) AS newest FROM kaoqinbiao WHERE " +
                                 attended_rows_of(connection, owner_table) +
                                 " GROUP BY YY号) g ON k.id = g.newest ORDER BY g.first");
    if (!result)
        return std::nullopt;
    // The vector is sized by the row count and filled in step with db_next_row, one member per
    // result row.
    std::vector<attended_member> members(db_row_count(result));
    for (attended_member& member : members) {
        db_read_field(result, "member", member.member_key);
        db_read_field(result, "昵称", member.nickname);
        db_read_field(result, "部门", member.department);
        db_read_field(result, "职位", member.position);
        db_read_field(result, "YY号", member.yy);
        db_next_row(result);
    }
    db_free_result(result);
    return members;
}

std::optional<std::vector<attended_day>> attended_days_of_month(db_connection* connection,
                                                                const std::string& owner_table, int year, int month) {
    result_ptr result =
        db_query(connection, "select 值班日期, " + member_key_of("YY号") + " AS member from kaoqinbiao where " +
                                 attended_rows_of(connection, owner_table) + " and " +
                                 either_duty_month(connection, "值班日期", year, month));
    if (!result)
        return std::nullopt;
    std::vector<attended_day> days(db_row_count(result));
    for (attended_day& day : days) {
        db_read_field(result, "member", day.member_key);
        db_read_field(result, "值班日期", day.duty_date);
        db_next_row(result);
    }
    db_free_result(result);
    return days;
}

bool add_attendance_row(db_connection* connection, const attendance_row& row) {
    return db_execute(connection, insert_attendance_statement(connection, row));
}

bool delete_attendance_rows(db_connection* connection, const std::string& yy, const std::string& duty_date,
                            const std::string& owner_table) {
    // All three conditions must hold, so rows of the same number and date owned by another account
    // stay.
    return db_execute(connection, "DELETE FROM kaoqinbiao WHERE " + sql_text_equals(connection, "YY号", " = ", yy) +
                                      " and 值班日期 =" + sql_value(connection, duty_date) +
                                      " and 所属用户表 =" + sql_value(connection, owner_table));
}

bool set_attendance_nickname(db_connection* connection, const std::string& yy, const std::string& nickname_utf8) {
    // There is no owner condition, so the rows of every account holding this number get the
    // nickname.
    return db_execute(connection, "UPDATE kaoqinbiao SET 昵称 =" + sql_value_utf8(connection, nickname_utf8) +
                                      " WHERE " + sql_text_equals(connection, "YY号", " = ", yy));
}

bool change_attendance_row(db_connection* connection, const std::string& yy, const std::string& old_duty_date,
                           const std::string& owner_table, const attendance_changes& changes) {
    // The rows are matched by number, old date and owner; LIMIT 1 keeps the change to a single row
    // even when several match.
    return execute_on_some_row(
        connection, "UPDATE  " + sql_identifier(db_database_name(connection)) +
                        ".`kaoqinbiao` SET  `是否出勤` =  " + sql_value(connection, changes.present) +
                        ",`值班日期` =  " + sql_value(connection, changes.duty_date) +
                        ",`值班时间` =  " + sql_value(connection, changes.duty_time) +
                        ",`备注` =  " + sql_value(connection, changes.remark) + " WHERE  " +
                        sql_text_equals(connection, "`kaoqinbiao`.`YY号`", " =  ", yy) +
                        " AND  `kaoqinbiao`.`值班日期` =  " + sql_value(connection, old_duty_date) +
                        " AND  `kaoqinbiao`.`所属用户表` =  " + sql_value(connection, owner_table) + " LIMIT 1 ;");
}

std::vector<attendance_row> attendance_rows_on(db_connection* connection, const std::string& yy,
                                               const std::string& duty_date) {
    // The rows must hold the text duty_date exactly; unlike has_row_of_day, there is no
    // either-form condition here.
    result_ptr result =
        db_query(connection, rows_of(connection, yy) + " and 值班日期 =" + sql_value(connection, duty_date));
    return read_rows(result);
}

bool has_row_of_day(db_connection* connection, const std::string& yy, const QDateTime& day) {
    // either_duty_date matches the day written with or without leading zeros; any count above zero
    // means the day is taken.
    return count_rows(connection, rows_of(connection, yy) + " and " + either_duty_date(connection, "值班日期 =", day)) >
           0;
}

bool has_leave_of_day(db_connection* connection, const std::string& yy, const QDateTime& day) {
    // This is the same day condition as has_row_of_day, narrowed to rows marked '×'.
    return count_rows(connection, rows_of(connection, yy) + " and 是否出勤='×' and " +
                                      either_duty_date(connection, "值班日期 =", day)) > 0;
}

bool has_checked_out(db_connection* connection, const std::string& yy, const std::string& duty_date,
                     const std::string& stamp) {
    return count_rows(connection, rows_of(connection, yy) + " and 下档时间=" + sql_value(connection, stamp) +
                                      " and 值班日期 =" + sql_value(connection, duty_date)) > 0;
}

std::vector<std::string> check_out_statements(db_connection* connection, const std::string& yy,
                                              const std::string& duty_date, const std::string& duty_time,
                                              const std::string& stamp) {
    // The WHERE suffix is built once and shared, so all three updates hit exactly the same rows.
    // duty_time is quoted as UTF-8 and stamp as GBK, as the header says.
    const std::string days_rows = " WHERE " + sql_text_equals(connection, "YY号", " = ", yy) +
                                  " and 值班日期 =" + sql_value(connection, duty_date);
    return {"UPDATE kaoqinbiao SET 值班时间 = " + sql_value_utf8(connection, duty_time) + days_rows,
            "UPDATE kaoqinbiao SET 下档时间 = " + sql_value(connection, stamp) + days_rows,
            "UPDATE kaoqinbiao SET 状态 ='离线'" + days_rows};
}

std::optional<bool> attendance_row_stored(db_connection* connection, std::uint64_t id) {
    return row_with_id_exists(connection, "kaoqinbiao", id);
}

std::optional<bool> has_closed_duty(db_connection* connection, const std::string& yy, const std::string& duty_date,
                                    const std::string& duty_time, const std::string& stamp) {
    // The row is checked by the values the first two check-out updates write; the status is not
    // checked.
    result_ptr closed =
        db_query(connection, rows_of(connection, yy) + " and 值班日期 =" + sql_value(connection, duty_date) +
                                 " and 值班时间 =" + sql_value_utf8(connection, duty_time) +
                                 " and 下档时间=" + sql_value(connection, stamp));
    if (!closed)
        return std::nullopt;
    return db_row_count(closed) > 0;
}

std::string copy_message_statement(db_connection* connection, const std::string& yy, const std::string& text,
                                   const std::string& owner_table, const QDateTime& day) {
    // Only rows of this number on this day (either form) that this owner owns receive the message.
    return "UPDATE kaoqinbiao SET 消息留言 =" + sql_value(connection, text) + " WHERE " +
           sql_text_equals(connection, "YY号", " = ", yy) + " and " + either_duty_date(connection, "值班日期 =", day) +
           " and 所属用户表 =" + sql_value(connection, owner_table);
}

std::optional<std::string> attendance_yy_key(db_connection* connection, const std::string& yy) {
    // The key comes from kaoqinbiao.YY号, so it follows that column's collation rather than
    // userer's.
    return db_comparison_key(connection, "kaoqinbiao", "YY号", yy);
}
