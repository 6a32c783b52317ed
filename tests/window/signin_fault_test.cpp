// Sign-in when the line to the server fails half-way: a sign-in is complete or refused
// with a message.

#include "signin_fixture.h"

#include "db/connection_settings.h"
#include "tcp_fault_proxy.h"
#include "text/encoding.h"

#include <QTest>

#include <functional>

namespace {

class signin_fault_test : public signin_fixture {
protected:
    void SetUp() override {
        signin_fixture::SetUp();
        alice_ = add_account({"alice", "secret1", "10001", "", false, "abcdefghij"});
        write_data_ini("before", "", "√"_gbk);
    }
    void TearDown() override {
        if (proxy_)
            proxy_->set_stalled(false);
        program.close_once_workers_end();
        proxy_.reset();
        signin_fixture::TearDown();
    }

    // The program's connection, opened afresh through a proxy of its own that fails as told.
    tcp_fault_proxy& through_new_proxy(unsigned io_timeout_seconds = 2) {
        if (proxy_)
            proxy_->set_stalled(false);
        program.close();
        proxy_ = std::make_unique<tcp_fault_proxy>(database->settings().port);
        connection_settings settings = database->settings();
        settings.port = proxy_->port();
        settings.io_timeout_seconds = io_timeout_seconds;
        set_active_connection_settings(settings);
        EXPECT_TRUE(program.open());
        return *proxy_;
    }

    // Signs alice in through a new sign-in window; the window, to look at afterwards.
    std::unique_ptr<login_window> sign_alice_in() {
        login_window_setup setup = console_login_window_setup();
        setup.after_sign_in = [this](login_window&, const session&) { ++next_windows_; };
        auto window = open_window(setup);
        type_into(*window, "编辑框1", "alice");
        type_into(*window, "编辑框2", "secret1");
        messages_.clear();
        click_and_wait(*window, "登录");
        return window;
    }

    // A sign-in that was not completed: said so, nothing handed over, the window still there
    // to try again, and data.ini as it was.
    void expect_sign_in_refused(const login_window& window, const std::string& message) {
        EXPECT_EQ(messages_, std::vector<std::string>{message});
        EXPECT_FALSE(is_signed_in());
        EXPECT_EQ(next_windows_, 0);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(program_ends_, 0);
        EXPECT_EQ(setting("user"), "before");
    }

    void expect_alice_signed_in_with_her_table() {
        EXPECT_TRUE(messages_.empty()) << last_message(messages_);
        ASSERT_TRUE(is_signed_in());
        EXPECT_EQ(signed_in_account_id(), alice_);
        EXPECT_EQ(signed_in_->own_staff_table, "abcdefghij");
        EXPECT_EQ(next_windows_, 1);
    }

    std::unique_ptr<tcp_fault_proxy> proxy_;
    std::int64_t alice_ = 0;
    int next_windows_ = 0;
};

struct sign_in_fault_case {
    const char* title;
    std::function<void(tcp_fault_proxy&)> fault;
    bool signs_in;
};

// A sign-in is complete once the account is marked "在线" and its staff table is known
// (read with the account): a server lost before the mark was confirmed refuses the sign-in
// with a message, the window stays, and nothing is handed to the program's next window.
TEST_F(signin_fault_test, a_sign_in_is_complete_or_refused_with_a_message) {
    const std::string look_up = "select *from userer where user=";
    const std::string online_mark = "UPDATE userer SET zhuangtai";
    const std::vector<sign_in_fault_case> cases = {
        {"server_gone_after_the_account_look_up", [&](tcp_fault_proxy& p) { p.go_down_after_statement(look_up); },
         false},
        {"answer_to_the_online_mark_lost", [&](tcp_fault_proxy& p) { p.lose_answer_to_statement(online_mark); }, false},
        // Everything the sign-in needs has come: the server going away afterwards takes
        // nothing from it.
        {"server_gone_after_the_online_mark", [&](tcp_fault_proxy& p) { p.go_down_after_statement(online_mark); },
         true},
    };
    for (const sign_in_fault_case& c : cases) {
        SCOPED_TRACE(c.title);
        clear_signed_in_account();
        next_windows_ = 0;
        c.fault(through_new_proxy());
        auto window = sign_alice_in();
        if (c.signs_in)
            expect_alice_signed_in_with_her_table();
        else
            expect_sign_in_refused(*window, "数据库连接失败！"_gbk);
    }
}

// The server stops answering right after the look-up and comes back: the sign-in that was
// cut off says so, and the same window then signs in with the account's table.
TEST_F(signin_fault_test, the_window_signs_in_once_the_server_answers_again) {
    tcp_fault_proxy& proxy = through_new_proxy(1);
    proxy.stall_after_statement("select *from userer where user=");
    auto window = sign_alice_in();
    expect_sign_in_refused(*window, "数据库连接失败！"_gbk);

    proxy.set_stalled(false);
    messages_.clear();
    click_and_wait(*window, "登录");
    expect_alice_signed_in_with_her_table();
    EXPECT_EQ(ids_with_status("在线"), std::vector<std::int64_t>{alice_});
}

}  // namespace
