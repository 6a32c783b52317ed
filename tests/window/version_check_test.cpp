// The version check at the start of the sign-in window, through its check_version hook:
// the question, the two answers and the whole update against a local server, on a copy of
// a dummy program.

#include "fake_profile_service.h"
#include "signin_fixture.h"
#include "test_patience.h"
#include "text/encoding.h"
#include "ui/message_box.h"
#include "ui/update_window.h"
#include "update_sandbox.h"

#include <QTest>

namespace {

using names = std::vector<std::string>;

// Compares text, title and buttons together through the defaulted ==, so a box with the right text
// but the wrong title fails.
struct shown_box {
    std::string text;   // GBK
    std::string title;  // GBK
    message_buttons buttons;

    bool operator==(const shown_box&) const = default;
};

// The yes/no question that every version other than the running one triggers.
const shown_box question{"版本更新了是否在线更新！"_gbk, "系统消息！"_gbk, message_buttons::yes_no};

class version_check_test : public signin_fixture {
protected:
    void SetUp() override {
        signin_fixture::SetUp();
        // Emptied so each test decides whether a version row exists and what it holds.
        database->execute("DELETE FROM banben");
        fake_reply program;
        program.body = dummy_program_bytes();
        service.set_reply("/console.bin", program);

        state.setup.executable_path = sandbox.executable_path();
        state.setup.end_program = [this](int code) { ended_with = code; };
        // Set after signin_fixture::SetUp, so this hook is the one in place. Yes/no boxes get
        // `answer` and every other box gets ok.
        set_message_box_hook([this](const message_request& request) {
            boxes.push_back({request.text, request.title, request.buttons});
            return request.buttons == message_buttons::yes_no ? answer : message_answer::ok;
        });
    }

    void TearDown() override {
        // The update window is destroyed before the base TearDown closes the program and clears
        // the hooks.
        state.window.reset();
        signin_fixture::TearDown();
    }

    void set_version_row(const std::string& version, const std::string& address) {
        database->execute("INSERT INTO banben (banbenhao, xiazaidizhi) VALUES ('" + version + "', '" + address + "')");
    }

    // The sign-in window's start-up with the version check as the programs wire it.
    bool start() {
        login_window_setup setup = console_login_window_setup();
        // The hook records the remote version in state.version and keeps any update window it
        // opens in state.window.
        setup.check_version = version_check_hook(state);
        login = open_window(setup);
        // The result tells whether the sign-in goes on: false once the question has been asked,
        // whatever the answer.
        return login->init_login_window();
    }

    fake_profile_service service;
    update_sandbox sandbox;
    version_check_state state;
    std::unique_ptr<login_window> login;
    message_answer answer = message_answer::yes;
    std::vector<shown_box> boxes;
    std::optional<int> ended_with;
};

TEST_F(version_check_test, the_same_version_asks_nothing_and_the_sign_in_goes_on) {
    set_version_row("v1.0", service.url("/console.bin"));
    EXPECT_TRUE(start());
    EXPECT_EQ(boxes, std::vector<shown_box>{});
    // The remote row is read and kept even when it matches and nothing is asked.
    EXPECT_EQ(state.version.remote_version, "v1.0");
    EXPECT_EQ(state.version.download_url, service.url("/console.bin"));
    EXPECT_EQ(state.window, nullptr);
    EXPECT_FALSE(ended_with);
    EXPECT_EQ(program_ends_, 0);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(service.request_count(), 0u);
}

TEST_F(version_check_test, any_other_version_asks_and_no_ends_the_program_with_nothing_changed) {
    // Matching is exact: a different case or a trailing space counts as a new version, and with no
    // row the remote version is empty, which also differs.
    for (const char* version : std::initializer_list<const char*>{"V1.0", "v1.0 ", "v1.1", nullptr}) {
        SCOPED_TRACE(version ? version : "no row");
        database->execute("DELETE FROM banben");
        if (version)
            set_version_row(version, service.url("/console.bin"));
        boxes.clear();
        ended_with.reset();
        answer = message_answer::no;

        EXPECT_FALSE(start());
        EXPECT_EQ(boxes, std::vector<shown_box>{question});
        // Answering no ends the program with 0, without any download or update window.
        EXPECT_EQ(ended_with, 0);
        EXPECT_EQ(state.window, nullptr);
        EXPECT_EQ(state.version.remote_version, version ? version : "");
        EXPECT_EQ(sandbox.files(), names{"console"});
    }
    EXPECT_EQ(service.request_count(), 0u);
}

TEST_F(version_check_test, yes_stores_the_new_program_removes_the_old_one_and_ends) {
    set_version_row("v1.1", service.url("/console.bin"));
    // Answering yes (the default) still returns false, because the sign-in gives way to the update
    // window.
    EXPECT_FALSE(start());
    ASSERT_NE(state.window, nullptr);
    EXPECT_TRUE(state.window->isVisible());
    // The update window uses the console layout's 411×47 size.
    EXPECT_EQ(state.window->size(), QSize(411, 47));

    QTRY_VERIFY_WITH_TIMEOUT(ended_with.has_value(), long_patience_ms);
    EXPECT_EQ(*ended_with, 0);
    // The sign-in window is hidden once the update has started.
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(boxes, (std::vector<shown_box>{question, {"更新成功！"_gbk, "信息："_gbk, message_buttons::ok}}));
    EXPECT_EQ(sandbox.files(), names{"consolev1.1"});
    // The new file must keep its execute permission and actually run to pass.
    EXPECT_TRUE(sandbox.is_executable("consolev1.1"));
    EXPECT_EQ(sandbox.run("consolev1.1"), "update dummy\n");
}

struct failed_update {
    const char* what;
    std::string version;
    std::string path;  // on the service; "" for an empty address
    shown_box message;
};

TEST_F(version_check_test, a_failed_update_says_so_keeps_the_old_program_and_ends) {
    fake_reply cut;
    cut.body = dummy_program_bytes();
    cut.mode = reply_mode::close_mid_body;
    service.set_reply("/cut.bin", cut);
    const shown_box failed{"更新失败！"_gbk, "信息："_gbk, message_buttons::ok};
    // Only "not found" and "cut off" reach the server: the empty address is caught with its own
    // box, and the hostile version is refused before any request. That gives the two requests
    // checked at the end.
    const std::vector<failed_update> cases = {
        {"empty address", "v1.1", "", {"下载地址获取空了！"_gbk, "系统消息！"_gbk, message_buttons::ok}},
        {"not found", "v1.1", "/missing.bin", failed},
        {"cut off", "v1.1", "/cut.bin", failed},
        {"hostile version", "../../v1.1", "/console.bin", failed},
    };
    for (const failed_update& c : cases) {
        SCOPED_TRACE(c.what);
        database->execute("DELETE FROM banben");
        // An empty path stores an empty address instead of a service URL.
        set_version_row(c.version, c.path.empty() ? "" : service.url(c.path));
        boxes.clear();
        ended_with.reset();
        // Cleared so a window left from the previous case cannot satisfy the checks.
        state.window.reset();

        EXPECT_FALSE(start());
        QTRY_VERIFY_WITH_TIMEOUT(ended_with.has_value(), long_patience_ms);
        // Every failure ends with 1, unlike the success path's 0.
        EXPECT_EQ(*ended_with, 1);
        EXPECT_EQ(boxes, (std::vector<shown_box>{question, c.message}));
        EXPECT_EQ(sandbox.files(), names{"console"});
        EXPECT_EQ(sandbox.read("console"), dummy_program_bytes());
    }
    // The hostile version never reached the server.
    EXPECT_EQ(service.request_count(), 2u);
}

}  // namespace
