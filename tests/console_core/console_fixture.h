#pragma once
// A fresh database per suite with two accounts, a pinned clock and helpers that write rows
// the way the other programs do.

#include "db/connection.h"
#include "db/connection_settings.h"
#include "db/program_database.h"
#include "db/sql_quote.h"
#include "net/profile_service.h"
#include "platform/qt_text.h"
#include "platform/workers.h"
#include "test_database.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// 3 February 2024: month and day of one digit, so the two duty date forms differ.
inline QDateTime fixed_now() {
    return QDateTime(QDate(2024, 2, 3), QTime(9, 5, 7));
}

class console_fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<test_database>(); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        // What a test changes of the process's settings goes back at its end, so that the
        // next test of the same process starts from the suite's.
        saved_connection_settings_ = active_connection_settings();
        saved_profile_service_settings_ = active_profile_service_settings();
        set_clock(fixed_now);
        set_24_hour_clock_override(true);
        for (const char* table : {"userer", "liuyan", "kaoqinbiao"})
            db().execute(std::string("DELETE FROM ") + table);
        own_id = add_account("admin", "111", own_table);
        // Its user name is this account's name typed as a YY number: a match by name
        // instead of identity would touch it too.
        other_id = add_account("boss", "admin", other_table);
        // Nickname look-ups fail at once: nothing listens there.
        set_active_profile_service_settings({"127.0.0.1:1", "0000000"});
        connection = program.open();
        ASSERT_NE(connection, nullptr);
    }

    void TearDown() override {
        EXPECT_TRUE(program.close_once_workers_end());
        set_clock({});
        set_24_hour_clock_override(std::nullopt);
        set_active_connection_settings(saved_connection_settings_);
        set_active_profile_service_settings(saved_profile_service_settings_);
    }

    const test_database& db() const { return *database; }

    std::int64_t add_account(const std::string& user, const std::string& yy, const std::string& table) {
        db().execute("INSERT INTO userer (`user`, `pass`, `name`, `YY`, `pingdao`, `zhuangtai`, "
                     "`banquan`) VALUES ('" +
                     user + "', 'x', 'n', '" + yy + "', '1', '在线', '" + table + "')");
        return std::stoll(db().scalar("SELECT id FROM userer WHERE user='" + user + "'"));
    }

    // As the clock-in client leaves a message (values UTF-8).
    void leave_message(const std::string& yy, const std::string& text, const std::string& table,
                       const QDateTime& when = fixed_now()) {
        db_connection* c = db().connection();
        db().execute("INSERT INTO " + sql_identifier(db().name()) +
                     ".`liuyan` (`YY`, `shijian`, `xiaoxi`, `shifoubobao`, `banquan`) VALUES (" +
                     sql_value_utf8(c, yy) + ", " + sql_value(c, message_time_text(when)) + ", " +
                     sql_value_utf8(c, text) + ", 'no', " + sql_value_utf8(c, table) + ")");
    }

    // An attendance row of a member on a duty date (GBK date text).
    void add_attendance(const std::string& yy, const std::string& duty_date, const std::string& table) {
        db_connection* c = db().connection();
        db().execute("INSERT INTO kaoqinbiao (`昵称`, `YY号`, `值班日期`, `消息留言`, `所属用户表`) "
                     "VALUES ('n', " +
                     sql_value_utf8(c, yy) + ", " + sql_value(c, duty_date) + ", ' ', " + sql_value_utf8(c, table) +
                     ")");
    }

    std::string shown_flag(const std::string& yy, const std::string& table) const {
        return db().scalar("SELECT shifoubobao FROM liuyan WHERE YY='" + yy + "' AND banquan='" + table + "'");
    }

    std::string attendance_message(const std::string& yy, const std::string& duty_date,
                                   const std::string& table) const {
        return db().scalar("SELECT `消息留言` FROM kaoqinbiao WHERE `YY号`='" + yy + "' AND `值班日期`=" +
                           sql_value(db().connection(), duty_date) + " AND `所属用户表`='" + table + "'");
    }

    inline static std::unique_ptr<test_database> database;
    const std::string own_table = "abcdefghij";
    const std::string other_table = "klmnopqrst";
    std::int64_t own_id = 0;
    std::int64_t other_id = 0;
    // The program's connection, owned as a program's main owns it.
    program_database program;
    db_connection* connection = nullptr;

private:
    connection_settings saved_connection_settings_;
    profile_service_settings saved_profile_service_settings_;
};
