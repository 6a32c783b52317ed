// A member's message travels from the clock-in client's own action to the console's
// pop-up, every character as typed, GBK's or not.

#include "../console_core/console_fixture.h"
#include "clockin_actions.h"
#include "main_window.h"
#include "message_popup.h"

#include "records/staff_tables.h"
#include "test_patience.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

using namespace std::chrono_literals;

QString popup_text(const char* name) {
    message_popup* popup = current_message_popup();
    auto* label = popup ? popup->findChild<QLabel*>(QString::fromUtf8(name)) : nullptr;
    return label ? label->text() : QString();
}

class message_from_clockin : public console_fixture {
protected:
    void SetUp() override {
        console_fixture::SetUp();
        for (const auto& table : {own_table, other_table}) {
            db().execute("DROP TABLE IF EXISTS `" + table + "`");
            db().execute(create_staff_table_statement(table));
        }
        // The member works for this account only.
        db().execute("INSERT INTO `" + own_table + "` (`昵称`, `YY号`, `状态`) VALUES ('小明', '5001', '离线')");
    }
    void TearDown() override {
        window.reset();
        if (message_popup* popup = current_message_popup())
            delete popup;
        console_fixture::TearDown();
    }

    // The clock-in client's own connection to the same database.
    db_connection* open_clockin_connection() {
        return db_open(db().settings().host, db().settings().user, db().settings().password, db().name(),
                       db().settings().port);
    }
    // The console signed in as the member's account, polling often.
    void open_console() {
        main_window_setup setup;
        setup.remote_version = "v1.0";
        setup.poll_interval = 20ms;
        setup.end_program = [](int) {};
        window = std::make_unique<main_window>(
            signed_in_session(connection, {login_column_kind::user, "admin", own_id}), std::move(setup));
        window->show();
    }

    std::unique_ptr<main_window> window;
};

TEST_F(message_from_clockin, the_console_pops_up_a_message_left_at_the_clockin_once) {
    db_connection* clockin_connection = open_clockin_connection();
    ASSERT_NE(clockin_connection, nullptr);
    EXPECT_EQ(::leave_message(clockin_connection, "5001", "今天晚到半小时"_gbk), clockin_messages{"留言成功！"_gbk});

    open_console();

    QTRY_COMPARE_WITH_TIMEOUT(popup_text("透明标签6"), QString::fromUtf8("今天晚到半小时"), 10000);
    EXPECT_EQ(popup_text("透明标签4"), "5001");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(current_message_popup()->frameGeometry().bottomRight(), area.bottomRight());
    QTRY_COMPARE_WITH_TIMEOUT(shown_flag("5001", own_table), std::string("yes"), 10000);

    // Shown once: closed, it does not come back on the next polls.
    current_message_popup()->close();
    QTRY_VERIFY_WITH_TIMEOUT(current_message_popup() == nullptr, 10000);
    EXPECT_FALSE(poll_messages_once(connection, own_table));
    EXPECT_EQ(current_message_popup(), nullptr);

    // A second message arrives on a later poll.
    EXPECT_EQ(::leave_message(clockin_connection, "5001", "明天请假"_gbk), clockin_messages{"留言成功！"_gbk});
    QTRY_COMPARE_WITH_TIMEOUT(popup_text("透明标签6"), QString::fromUtf8("明天请假"), 10000);
    // The poller marks a message once the pop-up shows it.
    QTRY_COMPARE_WITH_TIMEOUT(db().scalar("SELECT COUNT(*) FROM liuyan WHERE shifoubobao='yes'"), std::string("2"),
                              10000);
    db_close(clockin_connection);
}

// Characters that GBK lacks pop up as typed and land so in the member's attendance row of
// the day.
TEST_F(message_from_clockin, a_message_beyond_gbk_pops_up_as_typed) {
    add_attendance("5001", duty_date_text(fixed_now().date()), own_table);
    db_connection* clockin_connection = open_clockin_connection();
    ASSERT_NE(clockin_connection, nullptr);
    const char* const typed = "表情😀𠀀尾 서울 Ñ™";
    EXPECT_EQ(::leave_message(clockin_connection, "5001", utf8_to_gbk(typed)), clockin_messages{"留言成功！"_gbk});
    db_close(clockin_connection);

    open_console();

    EXPECT_TRUE(QTest::qWaitFor([&] { return popup_text("透明标签6") == QString::fromUtf8(typed); }, patience_ms))
        << popup_text("透明标签6").toStdString();
    const auto copied = [&] { return db().scalar("SELECT `消息留言` FROM kaoqinbiao WHERE `YY号` = '5001'"); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return copied() == typed; }, patience_ms)) << copied();
}

}  // namespace
