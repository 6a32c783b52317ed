// The sign-in window while the server does not answer: the work waits off the GUI thread,
// the window shows it is busy and keeps handling events, and the failure is said.

#include "signin_fixture.h"

#include "db/connection_settings.h"
#include "paint_counter.h"
#include "tcp_fault_proxy.h"
#include "text/encoding.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class frozen_server_test : public signin_fixture {
protected:
    void SetUp() override {
        signin_fixture::SetUp();
        add_account({"alice", "secret1", "10001", ""});
        proxy_ = std::make_unique<tcp_fault_proxy>(database->settings().port);
        connection_settings through_proxy = database->settings();
        through_proxy.port = proxy_->port();
        through_proxy.io_timeout_seconds = 1;
        set_active_connection_settings(through_proxy);
        ASSERT_TRUE(program.open());
    }
    void TearDown() override {
        proxy_->set_stalled(false);
        program.close_once_workers_end();
        proxy_.reset();
        signin_fixture::TearDown();
    }

    // Presses the button while the server is frozen; records whether the GUI thread went on
    // handling events and whether the window was disabled meanwhile.
    void press_while_frozen(login_window& window, const char* button) {
        proxy_->set_stalled(true);
        events_handled_ = false;
        disabled_meanwhile_ = false;
        QTimer::singleShot(200, &window, [&] {
            events_handled_ = true;
            disabled_meanwhile_ = !window.isEnabled();
        });
        click(window, button);
        // An action that first waits for a look-up answers after the click has returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messages_.empty() && window.isEnabled(); }, 10000));
        proxy_->set_stalled(false);
    }

    // An action of one of the three pages, with what it says when the server does not answer.
    struct action_case {
        const char* title;
        int page;
        std::vector<std::pair<const char*, std::string>> boxes;
        const char* button;
        std::string message;
    };
    static std::vector<action_case> actions() {
        return {
            {"sign_in", 1, {{"编辑框1", "alice"}, {"编辑框2", "secret1"}}, "登录", "数据库连接失败！"_gbk},
            {"password_change",
             2,
             {{"编辑框4", "alice"}, {"编辑框3", "secret1"}, {"编辑框5", "new"}},
             "按钮4",
             "修改失败"_gbk},
            {"registration",
             3,
             {{"编辑框6", "bob"}, {"编辑框7", "pw"}, {"编辑框8", "pw"}, {"编辑框10", "1"}, {"编辑框11", "1"}},
             "按钮5",
             "注册失败"_gbk},
        };
    }
    // A window on the action's page with its boxes filled, no message shown yet.
    std::unique_ptr<login_window> filled_window(const action_case& c) {
        auto window = open_window();
        window->switch_login_page(c.page);
        for (const auto& [box, text] : c.boxes)
            type_into(*window, box, text);
        messages_.clear();
        return window;
    }

    std::unique_ptr<tcp_fault_proxy> proxy_;
    bool events_handled_ = false;
    bool disabled_meanwhile_ = false;
};

TEST_F(frozen_server_test, each_action_waits_busy_and_says_it_failed) {
    for (const action_case& c : actions()) {
        SCOPED_TRACE(c.title);
        auto window = filled_window(c);
        press_while_frozen(*window, c.button);
        EXPECT_TRUE(events_handled_);
        EXPECT_TRUE(disabled_meanwhile_);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(messages_, std::vector<std::string>{c.message});
        EXPECT_FALSE(is_signed_in());
    }
    // Nothing was written, and once the server answers again the window works.
    EXPECT_EQ(database->scalar("SELECT COUNT(*) FROM userer"), "1");
    EXPECT_TRUE(ids_with_status("在线").empty());
    auto window = open_window();
    type_into(*window, "编辑框1", "alice");
    type_into(*window, "编辑框2", "secret1");
    click_and_wait(*window, "登录");
    EXPECT_TRUE(is_signed_in()) << last_message(messages_);
}

// While an action waits on the frozen server the window keeps painting, and a second press
// of its button starts nothing: one action, one message.
TEST_F(frozen_server_test, a_second_press_meanwhile_starts_nothing_and_the_window_paints) {
    for (const action_case& c : actions()) {
        SCOPED_TRACE(c.title);
        auto window = filled_window(c);
        paint_counter painted(window.get());
        proxy_->set_stalled(true);
        click(*window, c.button);
        EXPECT_FALSE(window->isEnabled());
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromUtf8(c.button)), Qt::LeftButton);
        const int paints = painted.paints;
        window->update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return painted.paints > paints; }, 10000));
        EXPECT_TRUE(messages_.empty()) << "the action still waits";
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->isEnabled(); }, 10000));
        proxy_->set_stalled(false);
        EXPECT_EQ(messages_, std::vector<std::string>{c.message});
        EXPECT_FALSE(is_signed_in());
    }
}

}  // namespace
