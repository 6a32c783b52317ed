#pragma once
// What the console's staff and resigned lists do to an account's staff table: read
// every record, and change the records of one YY number (all of them: a number may have
// more than one record). Table names, numbers and texts passed in are GBK.

#include "records/staff_rows.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct db_connection;

// Every record of the table, in the server's order: `count` hears first how many there
// are, then `take` receives each; false when the query fails.
bool read_all_staff_rows(db_connection* connection, const std::string& table,
                         const std::function<void(std::size_t)>& count,
                         const std::function<void(staff_row_view)>& take);

// The statement that removes every record of `yy`, for a transaction of the caller's.
std::string delete_member_statement(db_connection* connection, const std::string& table, const std::string& yy);

// How many numbers one statement of delete_members names: a statement of some tens of
// kilobytes, so that thousands of numbers take a few statements, not thousands.
inline constexpr std::size_t members_per_delete = 1000;

// The statements that remove every record of each number: `per_statement` numbers to a
// statement ("... WHERE YY号 IN (...)"); a lone number as delete_member_statement has it.
std::vector<std::string> delete_members_statements(db_connection* connection, const std::string& table,
                                                   const std::vector<std::string>& yy_numbers,
                                                   std::size_t per_statement = members_per_delete);
// Removes every record of each number in one transaction: true only when it committed, or,
// when the answer to the COMMIT was lost, once no record of the numbers is found; otherwise
// every record stays. No number: nothing to do, true.
bool delete_members(db_connection* connection, const std::string& table, const std::vector<std::string>& yy_numbers);

// How many records the table holds of these numbers; none when a query fails.
std::optional<std::size_t> count_member_records(db_connection* connection, const std::string& table,
                                                const std::vector<std::string>& yy_numbers);

// The statement that adds `row` (its values UTF-8, as a staff_row holds them).
std::string insert_staff_statement(db_connection* connection, const std::string& table, const staff_row& row);

// Removes every record of `yy` and adds `row` in one transaction: true only when both ran
// and committed; otherwise the old records stay as they were.
bool replace_member(db_connection* connection, const std::string& table, const std::string& yy, const staff_row& row);

// Sets `状态` (a GBK text such as "离职") of every record of `yy`; true when the statement ran.
bool set_member_status(db_connection* connection, const std::string& table, const std::string& yy,
                       const std::string& status);
// Sets `备注` of every record of `yy`; true when the statement ran.
bool set_member_remark(db_connection* connection, const std::string& table, const std::string& yy,
                       const std::string& remark);
// Sets `昵称` of every record of `yy` to `nickname_utf8` (UTF-8, stored as it is); true when
// the statement ran (also when no record matched).
bool set_member_nickname(db_connection* connection, const std::string& table, const std::string& yy,
                         const std::string& nickname_utf8);
