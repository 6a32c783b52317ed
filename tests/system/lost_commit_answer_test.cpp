// The four changes that report their end (the console's import and its deletes, the
// password change, the member client's "添加用户"), when the answer to their COMMIT is
// lost: each looks on a new session whether the change is there and says what it finds. A
// COMMIT that never reached the server is found missing (and the import stores that batch
// again, once).

#include "console_fixture.h"
#include "excel/staff_import.h"
#include "member_record.h"
#include "staff/staff_columns.h"
#include "staff/staff_commands.h"

#include "records/staff_tables.h"
#include "signin/password_change.h"
#include "signin/password_hash.h"
#include "tcp_fault_proxy.h"

#include <functional>
#include <thread>

namespace {

std::vector<report_cells> imported_rows(int count) {
    std::vector<report_cells> rows;
    for (int i = 0; i < count; ++i) {
        report_cells cells(staff_column_count);
        cells[nickname_column] = "成员"_gbk;
        cells[yy_column] = std::to_string(400000 + i);
        cells[status_column] = "离线"_gbk;
        rows.push_back(cells);
    }
    return rows;
}

struct commit_case {
    const char* name;
    std::function<void()> before;
    // Runs the change; what the user reads (GBK; empty: nothing is said).
    std::function<std::string(const session&)> change;
    std::function<bool()> changed;
    std::string said_when_stored;      // UTF-8
    std::string said_when_not_stored;  // UTF-8
    bool stored_when_commit_lost = false;
};

class lost_commit_answer : public console_fixture {
protected:
    void SetUp() override {
        console_fixture::SetUp();
        fresh_table();
    }
    // The account and its staff table as they were before any change.
    void fresh_table() {
        db().execute("DELETE FROM userer");
        own_id = add_account("admin", "111", own_table);
        db().execute("DROP TABLE IF EXISTS `" + own_table + "`");
        db().execute(create_staff_table_statement(own_table));
    }
    void TearDown() override {
        db_close(through_line);
        console_fixture::TearDown();
    }

    // The account's session on a connection of its own through `line`.
    session session_through(const tcp_fault_proxy& line) {
        const connection_settings& s = db().settings();
        through_line = db_open(s.host, s.user, s.password, s.database, line.port(), 5);
        EXPECT_NE(through_line, nullptr);
        return session{through_line, {login_column_kind::user, "admin", own_id}, own_table};
    }

    void add_record(const std::string& yy, const std::string& nickname) {
        db().execute("INSERT INTO `" + own_table + "` (`昵称`, `YY号`, `状态`) VALUES ('" + nickname + "', '" + yy +
                     "', '离线')");
    }
    std::string records_where(const std::string& condition) const {
        return db().scalar("SELECT COUNT(*) FROM `" + own_table + "` WHERE " + condition);
    }

    // The changes, each with what it says and how the table shows it.
    std::vector<commit_case> cases() {
        return {
            // The first of two batches loses its COMMIT's answer.
            {"导入人事excel", [] {},
             [](const session& s) { return import_outcome_text(store_imported_staff(s, imported_rows(1500))); },
             [this] {
                 return records_where("1") == "1500" &&
                        db().scalar("SELECT COUNT(DISTINCT `YY号`) FROM `" + own_table + "`") == "1500";
             },
             "导入成功，共1500条", "导入成功，共1500条", true},
            {"删除用户",
             [this] {
                 for (const char* yy : {"100", "101", "102"})
                     add_record(yy, "n");
             },
             [](const session& s) {
                 return delete_members(s, {"100", "101"}) ? std::string() : "删除失败"_gbk;
             },
             [this] { return records_where("`YY号` IN ('100', '101')") == "0" && records_where("1") == "1"; }, "",
             "删除失败"},
            {"修改", [] {},
             [](const session& s) {
                 return password_change_message(change_account_password(s.connection, "admin", "x", "新密码"_gbk));
             },
             [this] {
                 return password_matches(db().scalar("SELECT pass FROM userer WHERE id = " + std::to_string(own_id)),
                                         "新密码"_gbk);
             },
             "修改成功", "修改失败"},
            {"添加用户", [this] { add_record("7001", "旧昵称"); },
             [](const session& s) {
                 member_form form;
                 form.nickname = "新昵称"_gbk;
                 form.yy = "7001";
                 form.join_date = QDate(2024, 2, 3);
                 return member_addition_message(add_member_record(s, form));
             },
             [this] {
                 return records_where("`YY号` = '7001'") == "1" &&
                        records_where("`YY号` = '7001' AND `昵称` = '新昵称'") == "1";
             },
             "加入成功", "加入失败"},
        };
    }

    db_connection* through_line = nullptr;
};

TEST_F(lost_commit_answer, each_change_says_what_a_new_session_finds) {
    struct fault {
        const char* name;
        void (tcp_fault_proxy::*arm)(const std::string&);
        bool answer_lost;  // else the COMMIT itself
    };
    const fault faults[] = {
        {"the answer to the COMMIT is lost", &tcp_fault_proxy::lose_answer_to_statement, true},
        {"the COMMIT is lost on its way", &tcp_fault_proxy::lose_statement, false},
    };
    for (const fault& f : faults) {
        for (const commit_case& c : cases()) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.name);
            fresh_table();
            c.before();
            tcp_fault_proxy line(db().settings().port);
            const session s = session_through(line);
            (line.*f.arm)("COMMIT");

            // Off the GUI thread, as the programs run it.
            std::string said;
            std::thread([&] { said = c.change(s); }).join();

            const bool stored = f.answer_lost || c.stored_when_commit_lost;
            EXPECT_EQ(gbk_to_utf8(said), stored ? c.said_when_stored : c.said_when_not_stored);
            EXPECT_EQ(c.changed(), stored);
            db_close(through_line);
            through_line = nullptr;
        }
    }
}

}  // namespace
