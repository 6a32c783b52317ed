// The three windows that store what the YY profile look-up fills (the registration page,
// the console's staff panel, the member client's profile window) keep one rule: what
// a click stores is the service's answer for the number in the YY box at the moment of the
// click, however fast the click comes, and the window stays alive while it waits.

#include "../console/staff_window_fixture.h"

#include "fake_profile_service.h"
#include "loopback_port.h"
#include "paint_counter.h"
#include "profile_entry_window.h"
#include "window_driving.h"

#include "net/profile_service.h"
#include "ui/login_window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// One of the three windows, as a user drives it.
struct driven_window {
    QWidget* window = nullptr;
    QLineEdit* yy_box = nullptr;
    QLineEdit* nickname_box = nullptr;
    QPushButton* store_button = nullptr;
    // Has the number in the YY box looked up.
    std::function<void()> ask;
    // What a quick user does between typing the number and the click: nothing where the
    // click itself takes the focus from the YY box, which starts the look-up.
    std::function<void()> ask_before_click = [] {};
    // Has this member looked up first (the click is then for another one).
    std::function<void(const std::string& yy)> show_member;
    // The workers that run while the window is idle.
    std::size_t idle_workers = 0;
    // The nickname the click stored for the number (UTF-8); none while nothing is stored.
    std::function<std::optional<std::string>(const std::string& yy)> stored_nickname;

    void type_number(const std::string& yy) const {
        yy_box->setFocus();
        yy_box->clear();
        QTest::keyClicks(yy_box, QString::fromStdString(yy));
    }
    bool idle() const { return window->isEnabled() && running_worker_count() == idle_workers; }
};

enum class window_kind { registration, staff_panel, member_client };
enum class timing { reply_before_click, reply_after_click, service_down };

struct lookup_case {
    const char* title;
    window_kind kind;
    timing when;
    const char* stored;  // the nickname stored for the second member (UTF-8)
};

// The boxes show one member; the user types another member's number and clicks: with the
// answer already there, with the click before the answer, and with no service at all. The
// nickname stored is the second member's, or what the window stores for a failed look-up:
// "查询失败" for the registration, the emptied box for the panel (the record it was opened
// on is the first member's) and for the member client.
const lookup_case cases[] = {
    {"registration_answer_before_click", window_kind::registration, timing::reply_before_click, "乙"},
    {"registration_click_before_answer", window_kind::registration, timing::reply_after_click, "乙"},
    {"registration_no_service", window_kind::registration, timing::service_down, "查询失败"},
    {"panel_answer_before_click", window_kind::staff_panel, timing::reply_before_click, "乙"},
    {"panel_click_before_answer", window_kind::staff_panel, timing::reply_after_click, "乙"},
    {"panel_no_service", window_kind::staff_panel, timing::service_down, ""},
    {"member_client_answer_before_click", window_kind::member_client, timing::reply_before_click, "乙"},
    {"member_client_click_before_answer", window_kind::member_client, timing::reply_after_click, "乙"},
    {"member_client_no_service", window_kind::member_client, timing::service_down, ""},
};

// What the boxes show for the first member once its look-up has come back.
QString first_members_nickname(const lookup_case& c) {
    if (c.when != timing::service_down)
        return q("甲");
    switch (c.kind) {
    case window_kind::registration:
        return q("查询失败");
    case window_kind::staff_panel:
        return q("旧昵称");  // the record keeps its own
    case window_kind::member_client:
        return {};
    }
    return {};
}

constexpr const char* first_member = "6001";
constexpr const char* second_member = "6002";

class lookup_before_store_test : public staff_window_fixture, public ::testing::WithParamInterface<lookup_case> {
protected:
    void SetUp() override {
        // The updater would write the service's nicknames too, hiding what the windows do.
        nickname_updates = std::nullopt;
        staff_window_fixture::SetUp();
        add_member({first_member, "旧昵称"});
        // A slow service: every answer takes a while.
        for (const auto& [yy, nick] : {std::pair{first_member, "甲"}, std::pair{second_member, "乙"}}) {
            fake_profile profile;
            profile.nick = nick;
            fake_reply reply;
            reply.body = profile_jsonp(profile);
            reply.delay = std::chrono::milliseconds(300);
            service->set_profile_reply(yy, reply);
        }
        set_active_profile_service_settings(service->settings());
    }
    void TearDown() override {
        registration_.reset();
        member_window_.reset();
        staff_window_fixture::TearDown();
    }

    // The second member's answer waits until the test lets it go.
    void hold_second_answer() {
        fake_profile profile;
        profile.nick = "乙";
        fake_reply reply;
        reply.body = profile_jsonp(profile);
        reply.mode = reply_mode::held;
        service->set_profile_reply(second_member, reply);
    }
    void take_the_service_down() {
        set_active_profile_service_settings({"127.0.0.1:" + std::to_string(free_loopback_port()), "7654321"});
    }

    driven_window open(window_kind kind) {
        switch (kind) {
        case window_kind::registration:
            return open_registration_page();
        case window_kind::staff_panel:
            return open_staff_panel();
        case window_kind::member_client:
            return open_member_client();
        }
        return {};
    }

    driven_window open_registration_page() {
        login_window_setup setup = console_login_window_setup();
        setup.end_program = [] {};
        registration_ = std::make_unique<login_window>(program, std::move(setup));
        login_window& page = *registration_;
        page.show();
        click(page, "超级按钮EX3");
        type_into(page, "编辑框6", "reg_user");
        type_into(page, "编辑框7", "pw");
        type_into(page, "编辑框8", "pw");
        type_into(page, "编辑框11", "9");
        driven_window d;
        d.window = &page;
        d.yy_box = page.findChild<QLineEdit*>(q("编辑框10"));
        d.nickname_box = page.findChild<QLineEdit*>(q("编辑框9"));
        d.store_button = page.findChild<QPushButton*>(q("按钮5"));
        d.ask = [box = d.yy_box] { QTest::keyClick(box, Qt::Key_Tab); };
        d.show_member = [d](const std::string& yy) {
            d.type_number(yy);
            d.ask();
        };
        d.stored_nickname = [this](const std::string&) -> std::optional<std::string> {
            if (shown.empty())
                return std::nullopt;
            EXPECT_EQ(shown, std::vector<std::string>{"注册成功|信息："});
            return db().scalar("SELECT name FROM userer WHERE user = 'reg_user'");
        };
        return d;
    }

    driven_window open_staff_panel() {
        open_window();
        refresh();
        auto* panel = window->findChild<QGroupBox*>(q("分组框2"));
        driven_window d;
        d.window = window.get();
        d.yy_box = panel->findChild<QLineEdit*>(q("YY号编辑框"));
        d.nickname_box = panel->findChild<QLineEdit*>(q("昵称编辑框"));
        d.store_button = panel->findChild<QPushButton*>(q("查询按钮2"));
        d.ask = [box = d.yy_box] { QTest::keyClick(box, Qt::Key_Tab); };
        d.idle_workers = 1;  // the message poller
        // "修改资料" on the member: the panel shows the record, rewritten at once.
        d.show_member = [this, d](const std::string& yy) {
            choose(staff(), row_of(staff(), yy), "修改资料");
            wait_until_idle(d);
            // The offscreen platform leaves the activation with the closed menu; a desktop
            // gives it back to the window.
            d.window->windowHandle()->requestActivate();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == d.window; }));
        };
        d.stored_nickname = [this, d](const std::string& yy) -> std::optional<std::string> {
            const std::vector<std::string> nicknames = stored("昵称", yy);
            if (nicknames.empty() || !d.idle())
                return std::nullopt;
            EXPECT_EQ(nicknames.size(), 1u);
            return nicknames[0];
        };
        return d;
    }

    driven_window open_member_client() {
        profile_window_setup setup;
        setup.end_program = [](int) {};
        member_window_ = std::make_unique<profile_entry_window>(
            signed_in_session(connection, {login_column_kind::user, "admin", own_id}), setup);
        profile_entry_window& member_window = *member_window_;
        member_window.show();
        driven_window d;
        d.window = &member_window;
        d.yy_box = member_window.findChild<QLineEdit*>(q("YY号编辑框"));
        d.nickname_box = member_window.findChild<QLineEdit*>(q("昵称编辑框"));
        d.store_button = member_window.findChild<QPushButton*>(q("添加按钮"));
        auto* query = member_window.findChild<QPushButton*>(q("查询按钮"));
        d.ask = [query] { QTest::mouseClick(query, Qt::LeftButton); };
        // "YY号查询", then "添加用户" at once.
        d.ask_before_click = d.ask;
        d.show_member = [d](const std::string& yy) {
            d.type_number(yy);
            d.ask();
        };
        d.stored_nickname = [this](const std::string& yy) -> std::optional<std::string> {
            if (shown.empty())
                return std::nullopt;
            EXPECT_EQ(shown, std::vector<std::string>{"加入成功|信息："});
            const std::vector<std::string> nicknames = stored("昵称", yy);
            EXPECT_EQ(nicknames.size(), 1u);
            return nicknames.empty() ? std::nullopt : std::optional<std::string>(nicknames[0]);
        };
        return d;
    }

    static void wait_until_idle(const driven_window& d) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.idle(); }, 10000));
    }

    std::unique_ptr<fake_profile_service> service = std::make_unique<fake_profile_service>();
    std::unique_ptr<login_window> registration_;
    std::unique_ptr<profile_entry_window> member_window_;
};

TEST_P(lookup_before_store_test, a_click_stores_the_answer_for_the_number_in_the_box) {
    const lookup_case& c = GetParam();
    if (c.when == timing::service_down)
        take_the_service_down();
    if (c.when == timing::reply_after_click)
        hold_second_answer();
    driven_window d = open(c.kind);
    d.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.window));
    d.show_member(first_member);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.nickname_box->text() == first_members_nickname(c) && d.idle(); }, 10000))
        << d.nickname_box->text().toStdString();

    d.type_number(second_member);
    if (c.when == timing::reply_before_click) {
        d.ask();
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.nickname_box->text() == q("乙") && d.idle(); }, 10000));
    } else {
        d.ask_before_click();
    }
    QTest::mouseClick(d.store_button, Qt::LeftButton);

    if (c.when == timing::reply_after_click) {
        // Busy until the answer comes, and alive: the clock runs, the window repaints.
        EXPECT_FALSE(d.window->isEnabled());
        EXPECT_EQ(d.window->cursor().shape(), Qt::WaitCursor);
        int ticks = 0;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
        clock.start(5);
        paint_counter painted(d.window);
        d.window->update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3 && painted.paints > 0; }, 10000));
        EXPECT_FALSE(d.window->isEnabled());
        EXPECT_EQ(d.stored_nickname(second_member), std::nullopt);
        service->release_held();
    }
    std::optional<std::string> nickname;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (nickname = d.stored_nickname(second_member)).has_value(); }, 10000));
    EXPECT_EQ(nickname, std::optional<std::string>(c.stored));
    EXPECT_TRUE(d.window->isEnabled());
    EXPECT_NE(d.window->cursor().shape(), Qt::WaitCursor);
    wait_until_idle(d);
}

INSTANTIATE_TEST_SUITE_P(three_windows, lookup_before_store_test, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<lookup_case>& info) {
                             return std::string(info.param.title);
                         });

}  // namespace
