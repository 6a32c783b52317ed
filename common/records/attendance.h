#pragma once
// The attendance rows: one per member, duty day and account, written by the clock-in
// client and the console.
//
// Like staff_row, an attendance_row holds its values as the server stores them (UTF-8),
// so that values copied from a staff row arrive unchanged. Typed numbers, table names
// and date texts passed beside a row are GBK, as the program holds them.

#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct db_connection;
struct staff_row;

struct attendance_row {
    std::string nickname;      // 昵称
    std::string department;    // 部门
    std::string position;      // 职位
    std::string yy;            // YY号
    std::string online_hours;  // 在线时间
    std::string present;       // 是否出勤: "√" present, "×" absent or on leave
    std::string duty_date;     // 值班日期, with or without leading zeros
    std::string duty_time;     // 值班时间: the start, "start-end" once checked out
    std::string remark;        // 备注
    std::string message;       // 消息留言: " " until a message of the day is shown
    std::string status;        // 状态: "在线", "离线" or "请假"
    std::string checked_in;    // 上档时间
    std::string checked_out;   // 下档时间
    std::string owner_table;   // 所属用户表: the owning account's staff table
};

// A row of the member's day with the fields that come from the staff row (nickname,
// department, position, number, online hours), owned by `owner_table` (GBK); the caller
// fills in the day's fields.
attendance_row attendance_row_of(const staff_row& member, const std::string& owner_table);

// The statement that adds `row`, for a transaction of the caller's.
std::string insert_attendance_statement(db_connection* connection, const attendance_row& row);

// The newest `count` rows that `owner_table` owns, newest first (the order in which they
// were added); none when the query fails.
std::optional<std::vector<attendance_row>> newest_attendance_rows(db_connection* connection,
                                                                  const std::string& owner_table, std::size_t count);

// The monthly grid's two reads of the attended rows ("√") that `owner_table` owns. A member
// is a YY number as the server compares numbers (case and trailing blanks aside), so that a
// member whose rows spell the number in two ways is still one member; `member_key` names
// that member in both reads. Values are UTF-8, as stored.
struct attended_member {
    std::string member_key;
    std::string nickname;    // 昵称, department, position and number of the member's newest
    std::string department;  // attended row
    std::string position;
    std::string yy;
};
struct attended_day {
    std::string member_key;
    std::string duty_date;  // 值班日期, in either form
};

// Every member with an attended row of the account, whatever its date, in the order of the
// member's first such row; none when the query fails.
std::optional<std::vector<attended_member>> attended_members(db_connection* connection, const std::string& owner_table);

// The attended rows of the account whose duty date lies in `month` of `year`, in either
// date form; none when the query fails. One statement for the whole month, however many
// members it holds.
std::optional<std::vector<attended_day>> attended_days_of_month(db_connection* connection,
                                                                const std::string& owner_table, int year, int month);

// Adds `row`; true when the statement ran.
bool add_attendance_row(db_connection* connection, const attendance_row& row);

// Removes every row of `yy` of `duty_date` that `owner_table` owns; true when the statement
// ran.
bool delete_attendance_rows(db_connection* connection, const std::string& yy, const std::string& duty_date,
                            const std::string& owner_table);

// Sets `昵称` of every row of `yy`, whichever account owns it, to `nickname_utf8` (UTF-8,
// stored as it is): that is how the placeholder of rows added by the console gets the
// member's nickname. True when the statement ran (also when no row matched).
bool set_attendance_nickname(db_connection* connection, const std::string& yy, const std::string& nickname_utf8);

// What the console's modify panel writes into one row (GBK).
struct attendance_changes {
    std::string present;
    std::string duty_date;
    std::string duty_time;
    std::string remark;
};
// Writes `changes` into one row of `yy` of `old_duty_date` that `owner_table` owns (the
// first the server finds, when there are several); true when the statement ran.
bool change_attendance_row(db_connection* connection, const std::string& yy, const std::string& old_duty_date,
                           const std::string& owner_table, const attendance_changes& changes);

// The rows of `yy` whose duty date is the text `duty_date` exactly; empty when the query
// fails.
std::vector<attendance_row> attendance_rows_on(db_connection* connection, const std::string& yy,
                                               const std::string& duty_date);

// Whether `yy` has a row of the day of `day`, in either date form: any row, or a leave
// or absence ("×"). One or more rows count; a failed query counts as none.
bool has_row_of_day(db_connection* connection, const std::string& yy, const QDateTime& day);
bool has_leave_of_day(db_connection* connection, const std::string& yy, const QDateTime& day);

// Whether a row of `yy` of `duty_date` already carries the check-out date `stamp`.
bool has_checked_out(db_connection* connection, const std::string& yy, const std::string& duty_date,
                     const std::string& stamp);

// The statements that close the rows of `yy` of `duty_date` at check-out: the duty time
// becomes `duty_time` (UTF-8, "start-end"), the check-out date `stamp`, the status "离线".
// For a transaction of the caller's.
std::vector<std::string> check_out_statements(db_connection* connection, const std::string& yy,
                                              const std::string& duty_date, const std::string& duty_time,
                                              const std::string& stamp);

// Whether the row `id` is stored (last_insert_id of db/query_helpers.h gives the id of the
// one just added). None when the query fails.
std::optional<bool> attendance_row_stored(db_connection* connection, std::uint64_t id);

// Whether a row of `yy` of `duty_date` carries the duty time `duty_time` (UTF-8) and the
// check-out date `stamp`, as check_out_statements leave them. None when the query fails.
std::optional<bool> has_closed_duty(db_connection* connection, const std::string& yy, const std::string& duty_date,
                                    const std::string& duty_time, const std::string& stamp);

// The statement that writes a shown message `text` into `消息留言` of the rows of `yy` of
// the day of `day` (either date form) that `owner_table` owns.
std::string copy_message_statement(db_connection* connection, const std::string& yy, const std::string& text,
                                   const std::string& owner_table, const QDateTime& day);

// The YY number as the attendance rows' `YY号` column compares it: the weight of its
// collation, trailing blanks dropped (hex). Two numbers the server holds equal ("e1001",
// "É1001 ") have the same key. None when the server could not say.
std::optional<std::string> attendance_yy_key(db_connection* connection, const std::string& yy);
