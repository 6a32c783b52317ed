// Starting the member client: the sign-in window in the member's size, a sign-in that
// opens the profile window and destroys the sign-in window, and a refused one.

#include "log_capture.h"
#include "member_fixture.h"
#include "member_start.h"

#include "platform/qt_text.h"
#include "text/encoding.h"
#include "ui/message_box.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace {

class member_sign_in_test : public member_fixture {
protected:
    void SetUp() override {
        member_fixture::SetUp();
        alice_ = add_account("alice", "secret", "5550001", "abcdefghij");
        // Another account whose user name is alice's YY number: only the account that
        // matched is signed in.
        other_ = add_account("5550001", "other", "5550009", "klmnopqrst");
        frozen_ = add_account("carol", "pw", "5550002", "uvwxyzabcd", "冻结"_gbk);
    }
    void TearDown() override {
        profile_.reset();
        delete login_.data();
        member_fixture::TearDown();
    }

    void open_login() {
        login_window_setup setup = member_login_window_setup(profile_, caught_setup());
        setup.end_program = [this] { program_ends_.push_back(0); };
        login_ = new login_window(program, setup);
        ASSERT_TRUE(login_->init_login_window());
        login_->show();
    }

    void sign_in(const std::string& name, const std::string& password) {
        type_into(*login_, "编辑框1", name);
        type_into(*login_, "编辑框2", password);
        click_and_wait(*login_, "登录");
    }

    std::string status_of(std::int64_t id) const {
        return db().scalar("SELECT zhuangtai FROM userer WHERE id=" + std::to_string(id));
    }

    std::int64_t alice_ = 0, other_ = 0, frozen_ = 0;
    std::unique_ptr<profile_entry_window> profile_;
    QPointer<login_window> login_;
};

TEST_F(member_sign_in_test, the_sign_in_window_has_the_member_clients_size_and_place) {
    open_login();
    EXPECT_EQ(login_->size(), QSize(440, 379));
    EXPECT_EQ(login_->pos(), QPoint(50, 50));
}

// A version row other than the program's own asks before the sign-in window shows; No
// ends the program, Yes opens the update window in the member client's size.
TEST_F(member_sign_in_test, another_version_asks_and_opens_the_members_update_window) {
    db().execute("DELETE FROM banben");
    db().execute("INSERT INTO banben (banbenhao, xiazaidizhi) VALUES ('v1.1', '')");
    for (const message_answer answer : {message_answer::no, message_answer::yes}) {
        SCOPED_TRACE(answer == message_answer::yes ? "yes" : "no");
        std::vector<std::string> asked;
        set_message_box_hook([&](const message_request& r) {
            asked.push_back(r.text);
            return r.buttons == message_buttons::yes_no ? answer : message_answer::ok;
        });
        version_check_state version_check = member_version_check();
        std::vector<int> ended;
        version_check.setup.end_program = [&](int code) { ended.push_back(code); };
        login_window_setup setup = member_login_window_setup(profile_, caught_setup());
        setup.check_version = version_check_hook(version_check);
        setup.end_program = [&] { ended.push_back(0); };
        login_ = new login_window(program, setup);
        EXPECT_FALSE(login_->init_login_window());
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), "版本更新了是否在线更新！"_gbk);
        if (answer == message_answer::no) {
            EXPECT_EQ(ended, std::vector<int>{0});
            EXPECT_FALSE(version_check.window);
        } else {
            ASSERT_TRUE(version_check.window);
            EXPECT_EQ(version_check.window->size(), QSize(432, 65));
            // An empty download address says so and ends the program.
            EXPECT_TRUE(eventually([&] { return !ended.empty(); }));
            EXPECT_EQ(asked.back(), "下载地址获取空了！"_gbk);
        }
        delete login_.data();
        version_check.window.reset();
    }
    set_message_box_hook({});
}

struct sign_in_case {
    const char* title;
    const char* name;
    login_column_kind column;
};

// By user name and by YY number: the profile window opens for the account that matched
// and reads its staff table; the sign-in window is gone; the account stays "在线",
// also once the profile window is closed, which ends the program.
TEST_F(member_sign_in_test, signing_in_opens_the_profile_window_and_destroys_the_sign_in_window) {
    const sign_in_case cases[] = {{"user name", "alice", login_column_kind::user},
                                  {"YY number", "5550001", login_column_kind::yy}};
    for (const sign_in_case& c : cases) {
        SCOPED_TRACE(c.title);
        db().execute("UPDATE userer SET zhuangtai = '离线'");
        program_ends_.clear();
        open_login();
        sign_in(c.name, "secret");

        ASSERT_TRUE(profile_);
        EXPECT_TRUE(profile_->isVisible());
        EXPECT_EQ(profile_->size(), QSize(900, 338));
        EXPECT_EQ(profile_->pos(), QPoint(50, 50));
        EXPECT_EQ(profile_->current_session().account.id, alice_);
        EXPECT_EQ(profile_->current_session().account.column, c.column);
        EXPECT_TRUE(eventually([&] { return login_.isNull(); }));
        EXPECT_EQ(profile_->current_session().own_staff_table, "abcdefghij");
        EXPECT_EQ(status_of(alice_), "在线");
        EXPECT_EQ(status_of(other_), "离线");
        EXPECT_TRUE(messages_.empty());

        profile_->close();
        EXPECT_EQ(program_ends_, std::vector<int>{0});
        EXPECT_EQ(status_of(alice_), "在线");
        profile_.reset();
    }
}

TEST_F(member_sign_in_test, a_frozen_account_is_refused_and_the_sign_in_window_stays) {
    open_login();
    sign_in("carol", "pw");
    EXPECT_EQ(messages_, std::vector<std::string>{"账号密码已被冻结！"_gbk});
    EXPECT_FALSE(profile_);
    QTest::qWait(0);
    ASSERT_FALSE(login_.isNull());
    EXPECT_TRUE(login_->isVisible());
    EXPECT_EQ(status_of(frozen_), "冻结");
}

// An account made outside the programs that names no staff table signs in: the profile
// window opens, and "添加用户" says "加入失败", logs why and sends no statement that names
// an empty table.
TEST_F(member_sign_in_test, an_account_without_a_staff_table_signs_in_and_adds_no_member) {
    const std::int64_t tableless = add_account("dave", "pw", "5550004", "");
    log_capture log;
    open_login();
    sign_in("dave", "pw");
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    ASSERT_TRUE(profile_);
    EXPECT_EQ(profile_->current_session().account.id, tableless);
    EXPECT_EQ(profile_->current_session().own_staff_table, "");
    EXPECT_EQ(status_of(tableless), "在线");

    type_into(*profile_, "YY号编辑框", "909090");
    EXPECT_EQ(add_and_wait(*profile_), "加入失败"_gbk);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM abcdefghij"), "0");
    const std::vector<std::string> said = log.texts("staff.signin");
    EXPECT_NE(std::find(said.begin(), said.end(), "adding the member failed: the signed-in account has no staff table"),
              said.end())
        << log.all();
    EXPECT_TRUE(statements_naming_an_empty_table(log).empty()) << log.all();
    EXPECT_TRUE(log.texts("staff.db").empty()) << log.all();
}

// The registration page asks the profile service for the nickname of the YY number typed.
TEST_F(member_sign_in_test, the_registration_page_fills_the_nickname_from_the_profile_service) {
    fake_profile profile;
    profile.nick = "小红";
    service->set_profile("7770001", profile_jsonp(profile));
    open_login();
    login_->switch_login_page(3);
    type_into(*login_, "编辑框10", "7770001");
    QTest::keyClick(login_->findChild<QLineEdit*>(QString::fromUtf8("编辑框10")), Qt::Key_Return);
    EXPECT_TRUE(eventually([&] { return box_text(*login_, "编辑框9") == "小红"_gbk; })) << box_text(*login_, "编辑框9");
}

}  // namespace
