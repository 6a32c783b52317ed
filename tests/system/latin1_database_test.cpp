// The programs on a database that the earlier programs filled through a latin1 connection
// (tests/fixtures/latin1_userzu.sql), once scripts/db-upgrade.sh has converted it: an old
// account signs in with the password it always had, sees its own lists, and its members
// check in and leave a message at the kiosk, which the console then shows.

#include "attendance/attendance_columns.h"
#include "attendance/attendance_commands.h"
#include "clockin_actions.h"
#include "message_poller.h"
#include "staff/staff_columns.h"
#include "staff/staff_lists.h"

#include "db/connection.h"
#include "records/schema_check.h"
#include "signin/session.h"
#include "signin/sign_in.h"
#include "test_database.h"
#include "text/date_time_text.h"
#include "text/encoding.h"
#include "upgrade_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using texts = std::vector<std::string>;

class latin1_database : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server_socket_path().empty())
            << "the tests reach their server's owner over its socket: set STAFF_TEST_ADMIN_SOCKET";
        db = std::make_unique<test_database>(database_content::empty);
        std::ifstream file(std::string(STAFF_SOURCE_DIR) + "/tests/fixtures/latin1_userzu.sql");
        std::ostringstream script;
        script << file.rdbuf();
        ASSERT_TRUE(query_as_client_of(db->name(), "latin1", script.str()));
        const script_run upgrade = run_upgrade_script_as_owner(db->settings());
        ASSERT_EQ(upgrade.status, 0) << upgrade.errors;
        ASSERT_EQ(missing_schema_parts(c()), texts{});
    }
    void TearDown() override { set_clock({}); }

    db_connection* c() const { return db->connection(); }

    // One column of each list row, in UTF-8.
    static texts utf8_cells(const std::vector<report_cells>& rows, std::size_t column) {
        texts found;
        for (const report_cells& row : rows)
            found.push_back(gbk_to_utf8(row.at(column)));
        return found;
    }

    std::unique_ptr<test_database> db;
};

TEST_F(latin1_database, an_old_account_works_on_its_converted_rows_and_the_kiosk_writes_beside_them) {
    // The password typed in GBK, as the earlier programs sent and compared it: the first
    // sign-in finds it as it was stored and replaces it by its hash, the second checks the
    // hash; another password is refused.
    for (const auto& [password, outcome] :
         std::vector<std::pair<std::string, sign_in_outcome>>{{"密码"_gbk, sign_in_outcome::signed_in},
                                                              {"密码"_gbk, sign_in_outcome::signed_in},
                                                              {"密碼"_gbk, sign_in_outcome::wrong_credentials}}) {
        const sign_in_result result = sign_in(c(), "laoban", password);
        EXPECT_EQ(result.outcome, outcome);
        if (outcome == sign_in_outcome::signed_in) {
            EXPECT_EQ(result.signed_in.account.id, 2);
        }
    }
    EXPECT_EQ(db->column("SELECT CONCAT_WS(' ', LEFT(pass, 9), name, zhuangtai) FROM userer ORDER BY id"),
              (texts{"abc123 管理员 离线", "$argon2id 老板😀 在线"}));

    const session signed_in = signed_in_session(c(), sign_in(c(), "50002", "密码"_gbk).signed_in.account);
    EXPECT_EQ(signed_in.own_staff_table, "zxcvbnmasd");
    auto staff = load_staff_records(signed_in);
    ASSERT_TRUE(staff);
    const routed_staff_rows lists = route_staff_records(*staff, {});
    EXPECT_EQ(utf8_cells(lists.staff, yy_column), (texts{"60101", "60001", "60102"}));
    // The lists keep every character, the emoji too.
    EXPECT_EQ(utf8_cells(lists.staff, nickname_column), (texts{"阿强", "小明", "星星😀"}));
    auto attendance = load_attendance_records(signed_in);
    ASSERT_TRUE(attendance);
    EXPECT_EQ(utf8_cells(*attendance, attendance_yy_column), (texts{"60001", "60101"}));
    EXPECT_EQ(utf8_cells(*attendance, attendance_duty_date_column), (texts{"2024年3月5日", "2024年3月5日"}));

    // The kiosk copies the member's nickname into the attendance table, whole.
    set_clock([] { return QDateTime(QDate(2024, 3, 9), QTime(9, 5, 0)); });
    EXPECT_EQ(check_in(c(), "60102"), clockin_messages{"今天上档成功！"_gbk});
    EXPECT_EQ(leave_message(c(), "60102", "今晚晚到半小时"_gbk), clockin_messages{"留言成功！"_gbk});
    EXPECT_EQ(db->column("SELECT CONCAT_WS(' ', `昵称`, `是否出勤`, `值班日期`, `状态`, `所属用户表`) FROM kaoqinbiao "
                         "WHERE `YY号` = '60102'"),
              texts{"星星😀 √ 2024年3月9日 在线 zxcvbnmasd"});
    EXPECT_EQ(db->scalar("SELECT `状态` FROM zxcvbnmasd WHERE `YY号` = '60102'"), "在线");

    auto shown = poll_messages_once(c(), signed_in.own_staff_table);
    ASSERT_TRUE(shown);
    EXPECT_EQ(gbk_to_utf8(shown->text), "今晚晚到半小时");
    EXPECT_EQ(db->scalar("SELECT `消息留言` FROM kaoqinbiao WHERE `YY号` = '60102'"), "今晚晚到半小时");
    auto after = load_attendance_records(signed_in);
    ASSERT_TRUE(after);
    EXPECT_EQ(utf8_cells(*after, attendance_yy_column), (texts{"60102", "60001", "60101"}));
}

}  // namespace
