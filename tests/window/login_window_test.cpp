// The sign-in window itself: its controls, pages, start-up and the ways it ends the program.

#include "signin_fixture.h"

#include "db/connection_settings.h"
#include "fake_profile_service.h"
#include "net/profile_service.h"
#include "platform/qt_text.h"
#include "test_patience.h"
#include "text/encoding.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <filesystem>

namespace {

// Adds to signin_fixture only lookups of the window's child widgets by object name; every test
// builds its own window with open_window.
class login_window_test : public signin_fixture {
protected:
    template <class Widget>
    Widget* control(login_window& window, const char* name) {
        // findChild searches all descendants by default, so controls inside the tab pages or the
        // group box are found too; it returns null when no child has that name and type, which is
        // why callers check with ASSERT_NE before using the result.
        return window.findChild<Widget*>(QString::fromUtf8(name));
    }
    // The tabs asserted below put the sign-in page at index 0, the password change at 1 and
    // registration at 2.
    QTabWidget* pages(login_window& window) { return control<QTabWidget>(window, "选择夹1"); }
};

// One expected control: its object name, the caption it starts with, and the widget that must be
// its direct parent.
struct control_case {
    const char* name;
    const char* text;
    // A page n of 1 or more means tabs->widget(n - 1); for example, page 2 is tabs->widget(1), the
    // "修改密码" page.
    int page;  // 0: the page-button group
};

// Every control is there under its name, with its caption, on its page.
TEST_F(login_window_test, has_every_control_on_its_page) {
    // An empty caption means the box must start empty; "编辑框9" is the one box that starts with
    // text.
    const std::vector<control_case> controls = {
        {"超级按钮EX1", "登录", 0}, {"超级按钮EX2", "改密", 0},
        {"超级按钮EX3", "注册", 0}, {"标签EX1", "用户名/YY号：", 1},
        {"编辑框1", "", 1},         {"标签EX2", "密码", 1},
        {"编辑框2", "", 1},         {"选择框1", "记住密码", 1},
        {"登录", "登录", 1},        {"退出", "退出", 1},
        {"标签EX3", "用户名：", 2}, {"编辑框4", "", 2},
        {"标签EX4", "旧密码：", 2}, {"编辑框3", "", 2},
        {"标签EX5", "新密码：", 2}, {"编辑框5", "", 2},
        {"按钮4", "修改", 2},       {"按钮EX3", "退出", 2},
        {"标签EX6", "用户名", 3},   {"编辑框6", "", 3},
        {"标签EX7", "密码", 3},     {"编辑框7", "", 3},
        {"标签EX8", "确认密码", 3}, {"编辑框8", "", 3},
        {"标签EX10", "YY号", 3},    {"编辑框10", "", 3},
        {"标签EX9", "YY昵称", 3},   {"编辑框9", "自动获取", 3},
        {"标签EX11", "频道ID", 3},  {"编辑框11", "", 3},
        {"按钮5", "用户注册", 3},   {"按钮6", "退出", 3},
    };
    auto window = open_window();
    QTabWidget* tabs = pages(*window);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("登录"));
    EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("修改密码"));
    EXPECT_EQ(tabs->tabText(2), QString::fromUtf8("注册"));
    // The geometries are exact pixel rectangles relative to the parent widget, so any move or
    // resize of a control fails here.
    EXPECT_EQ(tabs->geometry(), QRect(38, 120, 426, 344));
    auto* group = control<QGroupBox>(*window, "分组框EX1");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->geometry(), QRect(32, 72, 384, 64));

    for (const control_case& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = control<QWidget>(*window, c.name);
        ASSERT_NE(widget, nullptr);
        // Only the direct parent is accepted, so a control moved to another page, or wrapped in an
        // extra container widget, fails.
        QWidget* expected_parent = c.page == 0 ? static_cast<QWidget*>(group) : tabs->widget(c.page - 1);
        EXPECT_EQ(widget->parentWidget(), expected_parent);
        QString text;
        // QLabel and QLineEdit are tried before QAbstractButton; the check box "选择框1" takes its
        // text from the button branch. A widget of none of these kinds records a failure and is
        // compared with an empty text.
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = edit->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else
            ADD_FAILURE() << "not a label, box or button";
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    // A few places, one of each kind.
    EXPECT_EQ(control<QWidget>(*window, "超级按钮EX3")->geometry(), QRect(239, 8, 100, 50));
    // These positions are relative to the page that holds the control, not to the window; for
    // example, "编辑框1" sits at (147, 72) inside the first tab page.
    EXPECT_EQ(control<QWidget>(*window, "编辑框1")->geometry(), QRect(147, 72, 215, 32));
    EXPECT_EQ(control<QWidget>(*window, "选择框1")->geometry(), QRect(272, 155, 88, 32));
    EXPECT_EQ(control<QWidget>(*window, "按钮EX3")->geometry(), QRect(200, 192, 178, 40));
    EXPECT_EQ(control<QWidget>(*window, "编辑框8")->geometry(), QRect(136, 95, 226, 32));
    EXPECT_EQ(control<QWidget>(*window, "标签EX11")->geometry(), QRect(10, 202, 120, 32));
}

// One window setup and the rectangle the window must take with it.
struct size_case {
    const char* title;
    login_window_setup setup;
    QRect geometry;
};

// The console's window and the member client's, which differs only in size.
TEST_F(login_window_test, takes_the_programs_size_and_place) {
    // Only the size is set; the expected top-left (50, 50) is the same as the console's, so the
    // two cases differ only in size.
    login_window_setup member;
    member.size = QSize(440, 379);
    // The console setup must give 454 by 450; the member setup must give back exactly the 440 by
    // 379 it asked for.
    for (const size_case& c : {size_case{"console", console_login_window_setup(), QRect(50, 50, 454, 450)},
                               size_case{"member", member, QRect(50, 50, 440, 379)}}) {
        SCOPED_TRACE(c.title);
        auto window = open_window(c.setup);
        EXPECT_EQ(window->size(), c.geometry.size());
        EXPECT_EQ(window->pos(), c.geometry.topLeft());
        // Whatever the setup, a new window opens on the sign-in page.
        EXPECT_EQ(pages(*window)->currentIndex(), 0);
    }
}

// The page buttons switch pages; the boxes keep their texts.
TEST_F(login_window_test, page_buttons_switch_pages) {
    auto window = open_window();
    type_into(*window, "编辑框1", "alice");
    // The button-to-page mapping is EX2 to 1, EX3 to 2 and EX1 to 0; the sequence also returns to
    // page 0 and repeats page 2.
    for (auto [button, index] : {std::pair{"超级按钮EX2", 1}, std::pair{"超级按钮EX3", 2}, std::pair{"超级按钮EX1", 0},
                                 std::pair{"超级按钮EX3", 2}}) {
        SCOPED_TRACE(button);
        click(*window, button);
        EXPECT_EQ(pages(*window)->currentIndex(), index);
        // The name typed before the first switch must survive every switch.
        EXPECT_EQ(control<QLineEdit>(*window, "编辑框1")->text(), "alice");
    }
}

// Each page's "退出" ends the program at once, writing nothing.
TEST_F(login_window_test, every_quit_button_ends_the_program) {
    // Each pair is the button that opens a page and that page's quit button; only the sign-in
    // page's quit button is named "退出".
    for (auto [page_button, quit] :
         {std::pair{"超级按钮EX1", "退出"}, std::pair{"超级按钮EX2", "按钮EX3"}, std::pair{"超级按钮EX3", "按钮6"}}) {
        SCOPED_TRACE(quit);
        // Reset for each round, so every quit button must end the program exactly once on its own
        // fresh window.
        program_ends_ = 0;
        auto window = open_window();
        click(*window, page_button);
        click(*window, quit);
        EXPECT_EQ(program_ends_, 1);
    }
    // Checked once after all three rounds: none of the quits showed a message.
    EXPECT_TRUE(messages_.empty());
    // After the three quits, the "zhuantai" setting reads "×".
    EXPECT_EQ(setting("zhuantai"), "×"_gbk);
}

// A data.ini to write, or none, and the name box and tick expected after start-up.
struct start_case {
    const char* title;
    bool file_exists;
    std::string user;
    std::string tick;
    bool ticked;
};

// The name box and the tick come from data.ini; only exactly "√" ticks.
TEST_F(login_window_test, starts_with_the_remembered_name_and_tick) {
    // Only "√" ticks the box; "×", an empty value and "yes" leave it unticked. A missing file
    // leaves both the name and the tick empty.
    const std::vector<start_case> cases = {
        {"ticked", true, "alice", "√"_gbk, true}, {"unticked", true, "张三"_gbk, "×"_gbk, false},
        {"empty_tick", true, "bob", "", false},   {"other_tick", true, "bob", "yes", false},
        {"no_file", false, "", "", false},
    };
    for (const start_case& c : cases) {
        SCOPED_TRACE(c.title);
        // The file is removed at the start of every case, so no earlier case's data.ini is read;
        // removing a file that is not there is not an error.
        std::filesystem::remove(run_directory_.path().toStdString() + "/data.ini");
        if (c.file_exists)
            write_data_ini(c.user, "", c.tick);
        auto window = open_window();
        // The boxes are checked only after init_login_window reports success.
        ASSERT_TRUE(window->init_login_window());
        // The text is converted back to a std::string so it can be compared with the encoded user,
        // such as "张三"_gbk.
        EXPECT_EQ(from_qstring(control<QLineEdit>(*window, "编辑框1")->text()), c.user);
        // The password box is empty in every case.
        EXPECT_EQ(control<QLineEdit>(*window, "编辑框2")->text(), "");
        EXPECT_EQ(control<QCheckBox>(*window, "选择框1")->isChecked(), c.ticked);
    }
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(program_ends_, 0);
}

// A database password to use and whether start-up must connect with it.
struct connection_case {
    const char* title;
    std::string password;  // of the database account; the suite's own when "-"
    bool connects;
};

// A connection that fails says "数据库连接失败！" and ends the program before the version
// check; one that works goes on to the version check.
TEST_F(login_window_test, start_up_connects_then_checks_the_version) {
    // Only the suite's own password connects; both a wrong password and an empty one must fail.
    const std::vector<connection_case> cases = {
        {"right_password", "-", true},
        {"wrong_password", "not-the-password", false},
        {"no_password", "", false},
    };
    for (const connection_case& c : cases) {
        SCOPED_TRACE(c.title);
        messages_.clear();
        program_ends_ = 0;
        // Starts from the suite database's settings and replaces only the password.
        connection_settings settings = database->settings();
        if (c.password != "-")
            settings.password = c.password;
        // Set before open_window, so the window starts up with these settings.
        set_active_connection_settings(settings);

        int version_checks = 0;
        login_window_setup setup = console_login_window_setup();
        // Counts the calls; returning true lets start-up continue after the check.
        setup.check_version = [&](login_window&) {
            ++version_checks;
            return true;
        };
        auto window = open_window(setup);
        // init_login_window returns true only when the connection works.
        EXPECT_EQ(window->init_login_window(), c.connects);
        EXPECT_EQ(program.connection() != nullptr, c.connects);
        // On failure, the version check is never reached, the program ends once, and exactly one
        // message is shown.
        EXPECT_EQ(version_checks, c.connects ? 1 : 0);
        EXPECT_EQ(program_ends_, c.connects ? 0 : 1);
        EXPECT_EQ(messages_,
                  c.connects ? std::vector<std::string>{} : std::vector<std::string>{"数据库连接失败！"_gbk});
    }
}

// The member client destroys the window after signing in; the window allows that.
TEST_F(login_window_test, the_follow_up_may_destroy_the_window) {
    // An account the window can sign in with, using "alice" and "secret1".
    add_account({"alice", "secret1", "10001", ""});
    login_window_setup setup = console_login_window_setup();
    // deleteLater destroys the window on a later turn of the event loop, not inside the click
    // handler that signs in.
    setup.after_sign_in = [](login_window& window, const session&) { window.deleteLater(); };
    auto owned = open_window(setup);
    // The unique_ptr gives up ownership so it does not delete the window a second time; the
    // QPointer becomes null once Qt destroys the object.
    QPointer<login_window> window = owned.release();
    type_into(*window, "编辑框1", "alice");
    type_into(*window, "编辑框2", "secret1");
    click(*window, "登录");
    // qWaitFor runs the event loop, which lets the deferred delete happen; the test passes once
    // the pointer is null within patience_ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, patience_ms));
}

// The registration page's name box keeps "自动获取" until a nickname look-up is given; with
// one, it takes the nickname of the YY number once the number has been entered.
TEST_F(login_window_test, the_name_box_is_filled_only_by_a_look_up) {
    // Whether the setup has a look-up, and what the name box "编辑框9" must hold afterwards.
    struct fill_case {
        const char* title;
        bool with_look_up;
        std::string name_after;
    };
    for (const fill_case& c :
         {fill_case{"no_look_up", false, "自动获取"_gbk}, fill_case{"look_up", true, "昵称12345"_gbk}}) {
        SCOPED_TRACE(c.title);
        login_window_setup setup = console_login_window_setup();
        // Cleared so that the no_look_up case has none, whatever the console setup holds.
        setup.look_up_nickname = {};
        if (c.with_look_up)
            setup.look_up_nickname = [](const std::string& yy) { return "昵称"_gbk + yy; };
        auto window = open_window(setup);
        click(*window, "超级按钮EX3");
        auto* yy_box = control<QLineEdit>(*window, "编辑框10");
        type_into(*window, "编辑框10", "12345");
        // Return in the YY box is what starts the look-up.
        QTest::keyClick(yy_box, Qt::Key_Return);
        // Polls for up to 10000 ms; in the no_look_up case the box already holds "自动获取", so the
        // check passes at once.
        QTRY_COMPARE_WITH_TIMEOUT(from_qstring(control<QLineEdit>(*window, "编辑框9")->text()), c.name_after, 10000);
    }
}

// The registration page asks the profile service, in a worker, each time the number is
// entered; the window goes on working meanwhile.
TEST_F(login_window_test, the_name_box_is_filled_from_the_profile_service) {
    // The fake service's settings are made active before the window opens.
    fake_profile_service service;
    set_active_profile_service_settings(service.settings());
    fake_profile member;
    member.nick = "主播小红";
    // The service answers for "12345" with this member's profile.
    service.set_profile("12345", profile_jsonp(member));
    auto window = open_window();
    click(*window, "超级按钮EX3");
    type_into(*window, "编辑框10", "12345");
    QTest::keyClick(control<QLineEdit>(*window, "编辑框10"), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(control<QLineEdit>(*window, "编辑框9")->text(), QString::fromUtf8("主播小红"), 10000);
    // One Return gives exactly one request to the service.
    EXPECT_EQ(service.lookups_of("12345"), 1);

    // A number the service does not know; entered once more, it is asked again.
    type_into(*window, "编辑框10", "999");
    QTest::keyClick(control<QLineEdit>(*window, "编辑框10"), Qt::Key_Return);
    // An unknown number leaves "查询失败" in the name box.
    QTRY_COMPARE_WITH_TIMEOUT(control<QLineEdit>(*window, "编辑框9")->text(), QString::fromUtf8("查询失败"), 10000);
    member.nick = "新来的";
    // Once the service knows "999", another Return asks again; the failed answer is not kept, so
    // the count for "999" reaches 2.
    service.set_profile("999", profile_jsonp(member));
    QTest::keyClick(control<QLineEdit>(*window, "编辑框10"), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(control<QLineEdit>(*window, "编辑框9")->text(), QString::fromUtf8("新来的"), 10000);
    EXPECT_EQ(service.lookups_of("999"), 2);
}

// A slow answer for a number that is no longer in the YY box never overwrites the name.
TEST_F(login_window_test, a_late_answer_for_another_number_is_dropped) {
    login_window_setup setup = console_login_window_setup();
    // Atomic because the look-up runs in worker threads while the test thread reads the count.
    std::atomic<int> answered{0};
    setup.look_up_nickname = [&](const std::string& yy) {
        // Only "111" is slow, so its answer arrives after the answer for "222".
        if (yy == "111")
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ++answered;
        return "昵称"_gbk + yy;
    };
    auto window = open_window(setup);
    click(*window, "超级按钮EX3");
    auto* yy_box = control<QLineEdit>(*window, "编辑框10");
    type_into(*window, "编辑框10", "111");
    QTest::keyClick(yy_box, Qt::Key_Return);
    type_into(*window, "编辑框10", "222");
    QTest::keyClick(yy_box, Qt::Key_Return);
    // Both look-ups have run once the count is 2, but the late result may not have been delivered
    // to the window yet.
    QTRY_COMPARE_WITH_TIMEOUT(answered.load(), 2, 10000);
    // Gives the window time to handle the late "111" result, which must be dropped because the box
    // now holds "222".
    QTest::qWait(50);
    EXPECT_EQ(from_qstring(control<QLineEdit>(*window, "编辑框9")->text()), "昵称222"_gbk);
}

}  // namespace
