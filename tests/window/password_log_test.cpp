// No password, typed or hashed, reaches a log line while accounts sign in, register or
// change their password, even when the server refuses a statement that holds one and its
// error text quotes the value: here a trigger of userer puts the password column into the
// numeric id (on an update, when the password changes), which the server refuses with
// "Incorrect integer value: '<the hash>'".

#include "signin_fixture.h"

#include "log_capture.h"
#include "signin/registration.h"
#include "text/encoding.h"

#include <QTest>

namespace {

// Every password below starts with it.
const std::string password_mark = "Pw-Zq7";

class password_log_test : public signin_fixture {
protected:
    void SetUp() override {
        signin_fixture::SetUp();
        add_account({"alice", password_mark + "-alice", "10001", ""});
        add_account({"legacy", password_mark + "-legacy", "10002", "", true});
        database->execute("CREATE TRIGGER userer_refuses_INSERT BEFORE INSERT ON userer FOR EACH ROW "
                          "SET NEW.id = NEW.pass");
        // Only a change of the password: the sign-in's mark "在线" goes through.
        database->execute("CREATE TRIGGER userer_refuses_UPDATE BEFORE UPDATE ON userer FOR EACH ROW "
                          "SET NEW.id = IF(NEW.pass <=> OLD.pass, NEW.id, NEW.pass)");
        window_ = open_window(quiet_setup());
    }
    void TearDown() override {
        window_.reset();
        for (const char* event : {"INSERT", "UPDATE"})
            database->execute(std::string("DROP TRIGGER IF EXISTS userer_refuses_") + event);
        signin_fixture::TearDown();
    }

    // The console's sign-in window, without the main window it opens after a sign-in.
    static login_window_setup quiet_setup() {
        login_window_setup setup = console_login_window_setup();
        setup.after_sign_in = [](login_window&, const session&) {};
        return setup;
    }

    // Clicks and waits for what the click ends in: a message, or a sign-in.
    void click_and_wait(const char* button) {
        const std::size_t shown = messages_.size();
        click(*window_, button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages_.size() > shown || is_signed_in(); }, 10000));
    }

    // A refusal of a statement on userer was logged, and no line holds a password or a hash.
    void expect_refusal_logged_without_passwords() const {
        bool refused = false;
        for (const std::string& warning : log_.texts("staff.db"))
            refused = refused || holds(warning, "userer refused by the server (error 1366");
        EXPECT_TRUE(refused) << log_.all();
        EXPECT_FALSE(holds(log_.all(), password_mark)) << log_.all();
        EXPECT_FALSE(holds(log_.all(), "$argon2")) << log_.all();
    }

    log_capture log_;
    std::unique_ptr<login_window> window_;
};

TEST_F(password_log_test, a_refused_registration_logs_no_password) {
    click(*window_, "超级按钮EX3");
    type_into(*window_, "编辑框6", "newbie");
    type_into(*window_, "编辑框7", password_mark + "-new");
    type_into(*window_, "编辑框8", password_mark + "-new");
    type_into(*window_, "编辑框9", "n");
    type_into(*window_, "编辑框11", "p");
    click_and_wait("按钮5");
    EXPECT_EQ(last_message(messages_), registration_message(registration_outcome::failed));
    expect_refusal_logged_without_passwords();
}

TEST_F(password_log_test, a_refused_password_change_logs_no_password) {
    click(*window_, "超级按钮EX2");
    type_into(*window_, "编辑框4", "alice");
    type_into(*window_, "编辑框3", password_mark + "-alice");
    type_into(*window_, "编辑框5", password_mark + "-changed");
    click_and_wait("按钮4");
    EXPECT_EQ(last_message(messages_), "修改失败"_gbk);
    expect_refusal_logged_without_passwords();
}

// The first sign-in of a legacy row replaces its plain password by a hash: refused here,
// the statement held both, and the sign-in still goes through.
TEST_F(password_log_test, a_legacy_sign_in_whose_rehash_is_refused_logs_no_password) {
    type_into(*window_, "编辑框1", "legacy");
    type_into(*window_, "编辑框2", password_mark + "-legacy");
    click_and_wait("登录");
    EXPECT_TRUE(is_signed_in());
    expect_refusal_logged_without_passwords();

    // A wrong password is no failure of the system: nothing about it is logged at all.
    log_.clear();
    clear_signed_in_account();
    window_ = open_window(quiet_setup());
    type_into(*window_, "编辑框1", "alice");
    type_into(*window_, "编辑框2", password_mark + "-wrong");
    click_and_wait("登录");
    EXPECT_TRUE(log_.texts("staff.db").empty()) << log_.all();
    EXPECT_FALSE(holds(log_.all(), password_mark)) << log_.all();
}

}  // namespace
