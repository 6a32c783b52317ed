// The clock-in window, driven like a member would: type a YY number, press a button, read
// the message boxes.

#include "clockin_test_support.h"
#include "clockin_window.h"

#include "db/program_database.h"
#include "platform/qt_text.h"
#include "platform/workers.h"
#include "ui/message_box.h"
#include "workers_settled.h"

#include <QFont>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class clockin_window_test : public clockin_database {
protected:
    void SetUp() override {
        clockin_database::SetUp();
        // The hook stands in for the real message box. Each request must be an OK-only box titled
        // "信息：". Its text is recorded in `shown`, passed to `on_message` when one is set, and
        // answered OK, so the action goes on without a real dialog.
        set_message_box_hook([this](const message_request& request) {
            EXPECT_EQ(request.title, "信息："_gbk);
            EXPECT_EQ(request.buttons, message_buttons::ok);
            shown.push_back(request.text);
            if (on_message)
                on_message(request.text);
            return message_answer::ok;
        });
        // Every test in this file looks its members up in table "aaaaaaaaaa", so the table exists
        // before any window is opened.
        add_staff_table("aaaaaaaaaa");
    }
    void TearDown() override {
        // Every worker must have finished before the window is destroyed. The window goes before
        // the program is asked to close, and the hook and clock are reset last, so the next test
        // starts without them.
        EXPECT_TRUE(workers_settled());
        window.reset();
        EXPECT_TRUE(program.close_once_workers_end());
        set_message_box_hook({});
        clockin_database::TearDown();
    }

    // The window is shown before `init_clockin_window` runs, so a failure found while initialising
    // already appears as a message box; the no-connection test counts on this.
    void open_window() {
        window = std::make_unique<clockin_window>(program);
        window->show();
        window->init_clockin_window();
    }

    // Looks a child up by its UTF-8 object name. When it is missing, the test fails but null is
    // still returned, so callers that dereference the result must assert first.
    template <typename T>
    T* control(const char* name) const {
        T* found = window->findChild<T*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // The box is cleared first, so each call replaces its text rather than appending. The closing
    // check catches any character that the line edit did not take.
    void type(const char* box, const std::string& utf8) {
        QLineEdit* edit = control<QLineEdit>(box);
        edit->clear();
        const QString text = QString::fromStdString(utf8);
        for (QChar letter : text) {
            if (letter.unicode() < 0x80) {
                QTest::keyClicks(edit, QString(letter));
            } else {  // Chinese arrives through the input method
                QInputMethodEvent composed;
                composed.setCommitString(QString(letter));
                QCoreApplication::sendEvent(edit, &composed);
            }
        }
        EXPECT_EQ(edit->text(), text);
    }

    // Presses a button and waits until its worker has shown its messages; returns them.
    std::vector<std::string> press(const char* button) {
        // Cleared so that the returned vector holds only this press's messages, in the order the
        // hook saw them.
        shown.clear();
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        // The click only starts a worker; waiting here lets its message boxes reach the hook
        // before `shown` is read.
        EXPECT_TRUE(workers_settled());
        return shown;
    }

    program_database program;  // the kiosk's connection, owned as its main owns it
    std::unique_ptr<clockin_window> window;
    std::vector<std::string> shown;  // touched on the GUI thread only
    // Runs inside the hook after a message is recorded, that is while that message's box counts as
    // open, so a test can act in the middle of another action.
    std::function<void(const std::string&)> on_message;
};

// One expected direct child of the group box: its object name, class name, geometry relative to
// the group, and `text` property.
struct control_case {
    const char* name;
    const char* kind;
    QRect place;
    const char* text;
};

TEST_F(clockin_window_test, has_the_controls_at_their_places) {
    open_window();
    EXPECT_EQ(window->geometry(), QRect(50, 50, 437, 314));
    auto* group = control<QGroupBox>("分组框EX1");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->geometry(), QRect(9, 40, 415, 256));

    // The time box shows the clock pinned in SetUp, 09:05:07, in 24-hour form because SetUp turns
    // the 24-hour override on.
    const control_case cases[] = {
        {"标签EX1", "QLabel", {8, 8, 127, 32}, "YY号："},
        {"编辑框1", "QLineEdit", {152, 8, 248, 40}, ""},
        {"标签EX2", "QLabel", {8, 61, 127, 32}, "现在时间："},
        {"在线时间编辑框3", "QLineEdit", {152, 56, 248, 40}, "2024-03-05 09:05:07"},
        {"标签EX3", "QLabel", {8, 112, 127, 32}, "消息留言："},
        {"编辑框2", "QLineEdit", {152, 105, 248, 40}, ""},
        {"按钮EX1", "QPushButton", {8, 152, 191, 40}, "打卡上档"},
        {"按钮EX3", "QPushButton", {207, 152, 200, 40}, "打卡下档"},
        {"按钮EX4", "QPushButton", {8, 200, 191, 40}, "请假"},
        {"按钮EX5", "QPushButton", {207, 200, 200, 40}, "消息留言"},
    };
    for (const control_case& expected : cases) {
        SCOPED_TRACE(expected.name);
        // `FindDirectChildrenOnly` requires each control to sit directly in the group box, not
        // deeper in the widget tree.
        auto* widget = group->findChild<QWidget*>(QString::fromUtf8(expected.name), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(widget);
        EXPECT_STREQ(widget->metaObject()->className(), expected.kind);
        EXPECT_EQ(widget->geometry(), expected.place);
        EXPECT_TRUE(widget->isVisible());
        // QLabel, QLineEdit and QPushButton all have a `text` property, so one read covers every
        // kind; it is compared as UTF-8.
        QString text = widget->property("text").toString();
        EXPECT_EQ(text.toStdString(), expected.text);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // The font family is checked on labels only.
            EXPECT_TRUE(label->font().families().contains(QString::fromUtf8("微软雅黑")));
        }
    }
}

TEST_F(clockin_window_test, starts_a_clock_that_shows_the_time_every_second) {
    open_window();
    EXPECT_TRUE(shown.empty());
    auto* clock = window->findChild<QTimer*>(QString::fromUtf8("时钟1"));
    ASSERT_TRUE(clock);
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 1000);
    // After the clock moves to 17:30 with 12-hour form, the next tick must show 05:30:00 within 3
    // s. This shows that the timer reads both the clock and the form anew on each tick.
    pin_clock(short_date_evening());
    set_24_hour_clock_override(false);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return control<QLineEdit>("在线时间编辑框3")->text() == QStringLiteral("2024-03-05 05:30:00"); }, 3000));
}

// A kiosk started while the database is down says so at every press, writes nothing, and
// works again once the database is back.
TEST_F(clockin_window_test, without_a_connection_it_stays_open_and_recovers) {
    connection_settings unreachable = db.settings();
    // Per the comment, with the password cleared the window cannot connect; the settings are the
    // ones used once the window is opened.
    unreachable.password.clear();  // no password: no connection
    set_active_connection_settings(unreachable);
    add_member("aaaaaaaaaa", {.yy = "1001"});
    open_window();
    // The failure is reported while opening. The window stays visible, and the clock stays stopped
    // with an empty time box.
    EXPECT_EQ(shown, gbk_texts({"数据库连接失败！"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(control<QLineEdit>("在线时间编辑框3")->text().isEmpty());
    EXPECT_FALSE(window->findChild<QTimer*>(QString::fromUtf8("时钟1"))->isActive());

    type("编辑框1", "1001");
    type("编辑框2", "你好");
    for (const char* button : {"按钮EX1", "按钮EX3", "按钮EX4", "按钮EX5"}) {
        SCOPED_TRACE(button);
        EXPECT_EQ(press(button), gbk_texts({"数据库连接失败！"}));
    }
    EXPECT_TRUE(attendance().empty());
    EXPECT_TRUE(messages_rows().empty());

    // The settings are restored without reopening. The next press connects and checks in, and the
    // clock starts and shows the pinned morning time.
    set_active_connection_settings(db.settings());
    EXPECT_EQ(press("按钮EX1"), gbk_texts({"今天上档成功！"}));
    EXPECT_EQ(attendance().size(), 1u);
    EXPECT_TRUE(window->findChild<QTimer*>(QString::fromUtf8("时钟1"))->isActive());
    EXPECT_EQ(control<QLineEdit>("在线时间编辑框3")->text(), "2024-03-05 09:05:07");
}

TEST_F(clockin_window_test, a_day_of_duty_through_the_buttons) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    // A second member whose remark "病假" is expected to be copied into that member's leave row.
    add_member("aaaaaaaaaa", {.yy = "2002", .nickname = "小红", .remark = "病假"});
    open_window();

    type("编辑框1", "1001");
    EXPECT_EQ(press("按钮EX1"), gbk_texts({"今天上档成功！"}));
    EXPECT_EQ(press("按钮EX1"), gbk_texts({"你今天已上过档了！"}));
    EXPECT_EQ(press("按钮EX4"), gbk_texts({"你今天已经打过卡，不能请假"}));
    // Moving to 17:30 makes the check-out append 17:30 to the check-in's 09:05, giving
    // "09:05-17:30".
    pin_clock(short_date_evening());
    EXPECT_EQ(press("按钮EX3"), gbk_texts({"今天下档成功！"}));
    EXPECT_EQ(press("按钮EX3"), gbk_texts({"你今天已下过档了！请勿重复下档！"}));
    EXPECT_EQ(press("按钮EX5"), gbk_texts({"请先添加留言消息！"}));
    type("编辑框2", "明天晚到");
    EXPECT_EQ(press("按钮EX5"), gbk_texts({"留言成功！"}));
    EXPECT_EQ(control<QLineEdit>("编辑框2")->text(), QString::fromUtf8("明天晚到"));  // left as typed

    type("编辑框1", "2002");
    EXPECT_EQ(press("按钮EX4"), gbk_texts({"请假成功！"}));
    EXPECT_EQ(press("按钮EX1"), gbk_texts({"你今天已请假"}));
    EXPECT_EQ(press("按钮EX3"), gbk_texts({"今天还没上过档！请先上档！"}));

    // A quoted condition must match nobody, so every button answers "用户不存在！" and writes nothing.
    type("编辑框1", "1' OR '1'='1");
    for (const char* button : {"按钮EX1", "按钮EX3", "按钮EX4", "按钮EX5"})
        EXPECT_EQ(press(button), gbk_texts({"用户不存在！"})) << button;

    // The two rows show the duty date's two forms for 5 March: the check-in row has "2024年3月5日"
    // without leading zeros, and the leave row has "2024年03月05日".
    EXPECT_EQ(attendance(),
              (std::vector<text_row>{{"小明", "技术部", "主持", "1001", "08:00-12:00", "√", "2024年3月5日",
                                      "09:05-17:30", " ", " ", "离线", "2024/03/05", "2024/03/05", "aaaaaaaaaa"},
                                     {"小红", "技术部", "主持", "2002", "08:00-12:00", "×", "2024年03月05日", "17:30",
                                      "病假", " ", "请假", "请假", "请假", "aaaaaaaaaa"}}));
    EXPECT_EQ(messages_rows(),
              (std::vector<text_row>{{"1001", "2024-03-05 17:30:00", "明天晚到", "no", "aaaaaaaaaa"}}));
    // After check-out and leave, both members' status in the staff table is back to "离线".
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "离线");
    EXPECT_EQ(status_of("aaaaaaaaaa", "2002"), "离线");
}

TEST_F(clockin_window_test, two_quick_presses_write_one_check_in) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    open_window();
    type("编辑框1", "1001");
    auto* button = control<QPushButton>("按钮EX1");
    // Both clicks start a worker before either settles. The messages are sorted because their
    // order is not fixed, and only one row may be written.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(workers_settled());
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected = gbk_texts({"今天上档成功！", "你今天已上过档了！"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(attendance().size(), 1u);
}

TEST_F(clockin_window_test, an_open_message_box_holds_up_no_other_action) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    open_window();
    type("编辑框1", "1001");
    // While the check-in's box is still open, the member checks out.
    bool pressed = false;
    // Clicks check-out from inside the check-in's open box and waits up to 5 s for its message.
    // The wait can only succeed if the check-out does not wait for that box to close. `pressed`
    // keeps a repeated check-in message from clicking again.
    on_message = [&](const std::string& text) {
        if (text != "今天上档成功！"_gbk || pressed)
            return;
        pressed = true;
        QTest::mouseClick(control<QPushButton>("按钮EX3"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 5000));
    };
    EXPECT_EQ(press("按钮EX1"), gbk_texts({"今天上档成功！", "今天下档成功！"}));
}

}  // namespace
