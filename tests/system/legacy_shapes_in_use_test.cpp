// The programs on each shape in which administrators of the earlier programs left their
// database (tests/fixtures/legacy_*.sql), once upgraded: an account signs in as itself
// alone, sees its own members, rows and messages only, and the kiosk, the member client and
// registration store their rows, whatever ids, keys, column types and columns of their own
// the tables had.

#include "attendance/attendance_columns.h"
#include "attendance/attendance_commands.h"
#include "clockin_actions.h"
#include "message_poller.h"
#include "staff/staff_columns.h"
#include "staff/staff_lists.h"

#include "db/connection.h"
#include "records/schema_check.h"
#include "records/staff_row_writes.h"
#include "signin/registration.h"
#include "signin/session.h"
#include "signin/sign_in.h"
#include "test_database.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using texts = std::vector<std::string>;

const char* const shape_fixtures[] = {"legacy_long_text.sql", "legacy_compact_rows.sql", "legacy_foreign_ids.sql",
                                      "legacy_other_keys.sql", "legacy_number_columns.sql"};

// What each fixture holds for its two accounts (the same rows in every shape).
struct shaped_account {
    const char* user;
    const char* password;
    const char* table;
    texts staff;       // YY numbers in list order
    texts attendance;  // newest first
};
const shaped_account guanli = {
    "guanli", "abc123", "qwertyuiop", {"60001", "60002", "60004"}, {"60004", "60002", "60001"}};
const shaped_account laoban = {"laoban", "pw#2024", "zxcvbnmasd", {"60101", "60001"}, {"60001", "60101"}};

class shaped_legacy_database : public ::testing::Test {
protected:
    void TearDown() override { set_clock({}); }

    void load(const char* fixture) {
        db = std::make_unique<test_database>(database_content::empty);
        ASSERT_TRUE(load_sql_script(c(), std::string(STAFF_SOURCE_DIR) + "/tests/fixtures/" + fixture));
        ASSERT_TRUE(upgrade_tables(c()));
        ASSERT_EQ(missing_schema_parts(c()), texts{});
    }
    db_connection* c() const { return db->connection(); }

    static texts yy_cells(const std::vector<report_cells>& rows, std::size_t column) {
        texts found;
        for (const report_cells& row : rows)
            found.push_back(gbk_to_utf8(row.at(column)));
        return found;
    }
    std::string status_of(const char* user) const {
        return db->scalar(std::string("SELECT zhuangtai FROM userer WHERE user = '") + user + "'");
    }

    std::unique_ptr<test_database> db;
};

TEST_F(shaped_legacy_database, an_account_signs_in_as_itself_and_sees_its_own_rows_only) {
    for (const char* fixture : shape_fixtures) {
        SCOPED_TRACE(fixture);
        load(fixture);
        for (const shaped_account* account : {&laoban, &guanli}) {
            SCOPED_TRACE(account->user);
            const sign_in_result signed_in = sign_in(c(), utf8_to_gbk(account->user), utf8_to_gbk(account->password));
            ASSERT_EQ(signed_in.outcome, sign_in_outcome::signed_in);
            EXPECT_EQ(std::to_string(signed_in.signed_in.account.id),
                      db->scalar(std::string("SELECT id FROM userer WHERE user = '") + account->user + "'"));
            EXPECT_EQ(db->scalar(std::string("SELECT LEFT(pass, 9) FROM userer WHERE user = '") + account->user + "'"),
                      "$argon2id");

            const session own = signed_in_session(c(), signed_in.signed_in.account);
            EXPECT_EQ(gbk_to_utf8(own.own_staff_table), account->table);
            auto staff = load_staff_records(own);
            ASSERT_TRUE(staff);
            EXPECT_EQ(yy_cells(route_staff_records(*staff, {}).staff, yy_column), account->staff);
            auto attendance = load_attendance_records(own);
            ASSERT_TRUE(attendance);
            EXPECT_EQ(yy_cells(*attendance, attendance_yy_column), account->attendance);
        }
        // Signing in (by the hash the widened password column now holds) marks that account
        // alone online.
        db->execute("UPDATE userer SET zhuangtai = '离线'");
        ASSERT_EQ(sign_in(c(), utf8_to_gbk("guanli"), utf8_to_gbk("abc123")).outcome, sign_in_outcome::signed_in);
        EXPECT_EQ(status_of("guanli"), "在线");
        EXPECT_EQ(status_of("laoban"), "离线");
    }
}

TEST_F(shaped_legacy_database, the_kiosk_the_member_client_and_registration_store_their_rows) {
    for (const char* fixture : shape_fixtures) {
        SCOPED_TRACE(fixture);
        load(fixture);
        set_clock([] { return QDateTime(QDate(2024, 3, 9), QTime(9, 5, 0)); });

        // A check-in is the account's newest row.
        EXPECT_EQ(check_in(c(), "60101"), texts{utf8_to_gbk("今天上档成功！")});
        const sign_in_result boss = sign_in(c(), utf8_to_gbk(laoban.user), utf8_to_gbk(laoban.password));
        ASSERT_EQ(boss.outcome, sign_in_outcome::signed_in);
        auto attendance = load_attendance_records(signed_in_session(c(), boss.signed_in.account));
        ASSERT_TRUE(attendance);
        EXPECT_EQ(yy_cells(*attendance, attendance_yy_column), (texts{"60101", "60001", "60101"}));
        EXPECT_EQ(gbk_to_utf8(attendance->front().at(attendance_duty_date_column)), "2024年3月9日");

        // A message goes to the first account that lists the member, which alone is shown it
        // and marks it (and nothing else) read.
        EXPECT_EQ(leave_message(c(), "60001", utf8_to_gbk("晚点到")), texts{utf8_to_gbk("留言成功！")});
        EXPECT_FALSE(poll_messages_once(c(), laoban.table));
        auto shown = poll_messages_once(c(), guanli.table);
        ASSERT_TRUE(shown);
        EXPECT_EQ(gbk_to_utf8(shown->text), "晚点到");
        EXPECT_EQ(db->column("SELECT xiaoxi FROM liuyan WHERE shifoubobao = 'no' ORDER BY shijian"),
                  (texts{"下档忘记点了", "换班了", "明天请假"}));

        // The member client adds a member; registration adds an account with its table.
        staff_row added;
        added.nickname = "小新";  // UTF-8, as stored
        added.yy = "60005";
        added.status = "离线";
        EXPECT_TRUE(replace_member_row(c(), guanli.table, added));
        registration_form form;
        form.user = "xinren";
        form.password = form.password_again = "pw-3";
        form.yy = "50003";
        EXPECT_EQ(register_new_account(c(), form, [] { return std::string("mmmmmmmmmm"); }),
                  registration_outcome::registered);
        EXPECT_EQ(sign_in(c(), "xinren", "pw-3").outcome, sign_in_outcome::signed_in);
    }
}

}  // namespace
