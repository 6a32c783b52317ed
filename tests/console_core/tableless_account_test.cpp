// The console's core for an account made outside the programs that names no staff table:
// its lists load empty, every command that needs the table fails and logs why, the import
// stores no member, and none of them sends a statement that names an empty table.

#include "console_fixture.h"
#include "log_capture.h"

#include "attendance/attendance_commands.h"
#include "excel/staff_import.h"
#include "nicknames/nickname_pass.h"
#include "records/staff_tables.h"
#include "resigned/resigned_commands.h"
#include "signin/session.h"
#include "staff/staff_columns.h"
#include "staff/staff_commands.h"
#include "staff/staff_lists.h"

#include <algorithm>
#include <functional>

namespace {

// Signs in an account whose userer row has an empty banquan, while a staff table of its earlier
// name still holds a member, so any command that reached a table would show up in stored().
class tableless_account : public console_fixture {
protected:
    void SetUp() override {
        console_fixture::SetUp();
        // The table the account named before: its member must stay out of reach.
        db().execute("DROP TABLE IF EXISTS `" + own_table + "`");
        // The table and its member '1001' exist so that a command still reaching own_table would
        // change a row that stored() compares.
        db().execute(create_staff_table_statement(own_table));
        db().execute("INSERT INTO `" + own_table + "` (`YY号`, `状态`) VALUES ('1001', '离线')");
        db().execute("UPDATE userer SET banquan = '' WHERE id = " + std::to_string(own_id));
        // Attendance rows that no account owns, and this table's.
        add_attendance("1001", "2024年2月3日", "");
        add_attendance("1001", "2024年2月3日", own_table);
        // Made after the UPDATE; the test first asserts that this session's own_staff_table is
        // empty.
        signed_in = signed_in_session(connection, {login_column_kind::user, "admin", own_id});
    }

    // Everything the commands could have touched.
    std::vector<std::string> stored() const {
        // Each staff row as "number/status", then every attendance row in id order, so an added,
        // deleted or changed row makes the whole list differ.
        std::vector<std::string> rows = db().column("SELECT CONCAT(`YY号`, '/', `状态`) FROM `" + own_table + "`");
        for (const std::string& row :
             db().column("SELECT CONCAT(`YY号`, '/', `值班日期`, '/', `昵称`, '/', `所属用户表`) FROM kaoqinbiao "
                         "ORDER BY id"))
            rows.push_back(row);
        return rows;
    }

    session signed_in;
};

// work is also the start of the expected log line, e.g. "deleting members" gives "deleting members
// failed: the signed-in account has no staff table".
struct tableless_command {
    const char* work;  // as the log names it
    std::function<bool(const session&)> run;
};

TEST_F(tableless_account, lists_are_empty_and_what_needs_the_table_fails_without_a_statement) {
    ASSERT_EQ(signed_in.own_staff_table, "");
    const std::vector<std::string> before = stored();
    log_capture log;

    // An empty list comes back as an engaged optional holding no rows, not as an empty optional,
    // so it is not taken for a failed load.
    EXPECT_EQ(load_staff_records(signed_in), std::optional<std::vector<report_cells>>(std::vector<report_cells>{}));
    EXPECT_EQ(load_attendance_records(signed_in),
              std::optional<std::vector<report_cells>>(std::vector<report_cells>{}));

    report_cells member(staff_column_count);
    member[yy_column] = "1001";
    attendance_entry entry;
    entry.yy = "1001";
    entry.duty_date = fixed_now().date();
    const std::string day = "2024年2月3日"_gbk;
    const std::vector<tableless_command> commands = {
        {"deleting members", [](const session& s) { return delete_members(s, {"1001"}); }},
        {"marking the member as left", [](const session& s) { return mark_member_resigned(s, "1001"); }},
        {"storing the member", [&](const session& s) { return store_member(s, "1001", member); }},
        {"restoring the member", [](const session& s) { return restore_member(s, "1001"); }},
        {"changing the remark", [](const session& s) { return set_resigned_remark(s, "1001", "x"); }},
        {"deleting the attendance records", [&](const session& s) { return delete_attendance_of_day(s, "1001", day); }},
        {"adding the attendance record", [&](const session& s) { return insert_attendance_record(s, entry); }},
        {"changing the attendance record",
         [&](const session& s) {
             return update_attendance_record(s, {"1001", day}, {"×"_gbk, day, "", ""});
         }},
    };
    for (const tableless_command& c : commands) {
        SCOPED_TRACE(c.work);
        // Cleared for each command, so the expected one-line log belongs to this command alone.
        log.clear();
        EXPECT_FALSE(c.run(signed_in));
        EXPECT_EQ(log.texts("staff.signin"),
                  std::vector<std::string>{std::string(c.work) + " failed: the signed-in account has no staff table"});
        // An empty debug log under staff.db is how the test checks that the command sent no
        // statement.
        EXPECT_TRUE(log.texts("staff.db", QtDebugMsg).empty()) << log.all();
    }

    log.clear();
    // Both rows are counted failed, which gives the text "导入失败2条，成功0条".
    const import_outcome imported = store_imported_staff(signed_in, {member, member});
    EXPECT_EQ(import_outcome_text(imported), "导入失败2条，成功0条"_gbk);
    EXPECT_EQ(log.texts("staff.signin"),
              std::vector<std::string>{"the import failed: the signed-in account has no staff table"});
    EXPECT_TRUE(log.texts("staff.db", QtDebugMsg).empty()) << log.all();

    // Only its failure and the absence of a statement naming an empty table are checked here, not
    // a staff.signin log line.
    EXPECT_FALSE(store_nickname(signed_in, "1001", "新昵称", true));
    EXPECT_TRUE(statements_naming_an_empty_table(log).empty()) << log.all();
    EXPECT_EQ(stored(), before);
}

}  // namespace
