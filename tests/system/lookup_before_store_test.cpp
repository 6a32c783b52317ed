// The three windows that store what the YY profile look-up fills (the registration page,
// the console's staff panel, the member client's profile window) keep one rule: only the
// window's own trigger asks the service (leaving the YY box, "修改资料", "YY号查询"); a
// click stores what the boxes hold, waiting only for a look-up of the number in the YY box
// that is still on its way, and the window stays alive while it waits. So a nickname typed
// by hand (after the answer, after a failed look-up, or with nothing asked) is stored as
// typed, and a quick click never stores what the answer was about to replace.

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

constexpr const char* first_member = "6001";
constexpr const char* second_member = "6002";
// What the user types into the nickname box (UTF-8); the staff panel's box takes no
// typing, so there it is the nickname of the member's record.
constexpr const char* by_hand = "手填";

// One of the three windows, as a user drives it.
struct driven_window {
    QWidget* window = nullptr;
    QLineEdit* yy_box = nullptr;
    QLineEdit* nickname_box = nullptr;
    QPushButton* store_button = nullptr;
    // The window's own trigger: has the number in the YY box looked up.
    std::function<void()> ask;
    // What a quick user does between typing the number and the click: nothing where the
    // click itself takes the focus from the YY box, which starts the look-up.
    std::function<void()> ask_before_click = [] {};
    // Has this member looked up first (the click is then for another one).
    std::function<void(const std::string& yy)> show_member;
    // Leaves the nickname box holding `by_hand` for the member, with no look-up on its way.
    std::function<void(const std::string& yy)> fill_by_hand;
    // The workers that run while the window is idle.
    std::size_t idle_workers = 0;
    // The nickname the click stored for the number (UTF-8); none while nothing is stored.
    std::function<std::optional<std::string>(const std::string& yy)> stored_nickname;

    void type_number(const std::string& yy) const {
        yy_box->setFocus();
        yy_box->clear();
        QTest::keyClicks(yy_box, QString::fromStdString(yy));
    }
    void type_nickname() const {
        nickname_box->setFocus();
        type_into(*window, nickname_box->objectName().toUtf8().constData(), utf8_to_gbk(by_hand));
    }
    bool idle() const { return window->isEnabled() && running_worker_count() == idle_workers; }
};

enum class window_kind { registration, staff_panel, member_client };
enum class service_state { knows, does_not_know, unreachable };
enum class click_kind {
    // The nickname typed by hand: after the answer of the look-up that the window's trigger
    // asked (the registration's YY box left; the panel's "修改资料" on the member, whose
    // record holds it), and in the member client with no look-up asked at all.
    after_typing,
    // The number typed, the look-up asked by the trigger, and the click before the answer.
    quick,
};

struct lookup_case {
    const char* title;
    window_kind kind;
    service_state service;
    click_kind click;
    const char* stored;  // the nickname stored for the second member (UTF-8)
};

// A failed look-up stores what each window shows for it: "查询失败" in the registration's
// name box, the emptied box in the member client and, in the panel, the emptied box for a
// new member and the record's own nickname for the record it was opened on.
const lookup_case cases[] = {
    {"registration_knows_typed", window_kind::registration, service_state::knows, click_kind::after_typing, by_hand},
    {"registration_knows_quick", window_kind::registration, service_state::knows, click_kind::quick, "乙"},
    {"registration_unknown_typed", window_kind::registration, service_state::does_not_know, click_kind::after_typing,
     by_hand},
    {"registration_unknown_quick", window_kind::registration, service_state::does_not_know, click_kind::quick,
     "查询失败"},
    {"registration_unreachable_typed", window_kind::registration, service_state::unreachable, click_kind::after_typing,
     by_hand},
    {"registration_unreachable_quick", window_kind::registration, service_state::unreachable, click_kind::quick,
     "查询失败"},
    {"panel_knows_typed", window_kind::staff_panel, service_state::knows, click_kind::after_typing, "乙"},
    {"panel_knows_quick", window_kind::staff_panel, service_state::knows, click_kind::quick, "乙"},
    {"panel_unknown_typed", window_kind::staff_panel, service_state::does_not_know, click_kind::after_typing, by_hand},
    {"panel_unknown_quick", window_kind::staff_panel, service_state::does_not_know, click_kind::quick, ""},
    {"panel_unreachable_typed", window_kind::staff_panel, service_state::unreachable, click_kind::after_typing,
     by_hand},
    {"panel_unreachable_quick", window_kind::staff_panel, service_state::unreachable, click_kind::quick, ""},
    {"member_client_knows_typed", window_kind::member_client, service_state::knows, click_kind::after_typing, by_hand},
    {"member_client_knows_quick", window_kind::member_client, service_state::knows, click_kind::quick, "乙"},
    {"member_client_unknown_typed", window_kind::member_client, service_state::does_not_know, click_kind::after_typing,
     by_hand},
    {"member_client_unknown_quick", window_kind::member_client, service_state::does_not_know, click_kind::quick, ""},
    {"member_client_unreachable_typed", window_kind::member_client, service_state::unreachable,
     click_kind::after_typing, by_hand},
    {"member_client_unreachable_quick", window_kind::member_client, service_state::unreachable, click_kind::quick, ""},
};

// What the boxes show for the first member once its look-up has come back.
QString first_members_nickname(const lookup_case& c) {
    if (c.service != service_state::unreachable)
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

// The look-ups of the second member that the service saw: those of the window's trigger,
// never one of the click's own.
int expected_asks(const lookup_case& c) {
    if (c.service == service_state::unreachable)
        return 0;
    return c.kind == window_kind::member_client && c.click == click_kind::after_typing ? 0 : 1;
}

class lookup_before_store_test : public staff_window_fixture, public ::testing::WithParamInterface<lookup_case> {
protected:
    void SetUp() override {
        // The updater would write the service's nicknames too, hiding what the windows do.
        nickname_updates = std::nullopt;
        staff_window_fixture::SetUp();
        add_member({first_member, "旧昵称"});
        set_active_profile_service_settings(service->settings());
    }
    void TearDown() override {
        service->release_held();
        registration_.reset();
        member_window_.reset();
        staff_window_fixture::TearDown();
    }

    // The first member is known to the service; the second as the case says, its answer
    // held back until the test lets it go when the click is to come before it.
    void set_up_service(const lookup_case& c) {
        fake_profile first;
        first.nick = "甲";
        service->set_profile(first_member, profile_jsonp(first));
        fake_profile second;
        second.nick = "乙";
        fake_reply reply;
        reply.body = c.service == service_state::knows ? profile_jsonp(second) : "nickCallback({})";
        if (c.click == click_kind::quick)
            reply.mode = reply_mode::held;
        service->set_profile_reply(second_member, reply);
        if (c.service == service_state::unreachable)
            set_active_profile_service_settings({"127.0.0.1:" + std::to_string(free_loopback_port()), "7654321"});
    }

    driven_window open(window_kind kind, click_kind click) {
        switch (kind) {
        case window_kind::registration:
            return open_registration_page();
        case window_kind::staff_panel:
            return open_staff_panel(click);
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
        // The number's box left: the name box shows the answer, then the user types over it.
        d.fill_by_hand = [d](const std::string& yy) {
            d.type_number(yy);
            d.ask();
            EXPECT_TRUE(workers_settled());
            EXPECT_NE(d.nickname_box->text(), q("自动获取"));
            d.type_nickname();
        };
        d.stored_nickname = [this](const std::string&) -> std::optional<std::string> {
            if (shown.empty())
                return std::nullopt;
            EXPECT_EQ(shown, std::vector<std::string>{"注册成功|信息："});
            return db().scalar("SELECT name FROM userer WHERE user = 'reg_user'");
        };
        return d;
    }

    driven_window open_staff_panel(click_kind click) {
        if (click == click_kind::after_typing)
            add_member({second_member, by_hand});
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
        // "修改资料" on the member: the panel shows the record, rewritten at once once the
        // look-up it asks has come back.
        d.show_member = [this, d](const std::string& yy) {
            choose(staff(), row_of(staff(), yy), "修改资料");
            wait_until_idle(d);
            // The offscreen platform leaves the activation with the closed menu; a desktop
            // gives it back to the window.
            d.window->windowHandle()->requestActivate();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == d.window; }, 10000));
        };
        d.fill_by_hand = d.show_member;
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
        // The number and the nickname typed, "YY号查询" never pressed.
        d.fill_by_hand = [d](const std::string& yy) {
            d.type_number(yy);
            d.type_nickname();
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

TEST_P(lookup_before_store_test, a_click_stores_the_boxes_once_the_asked_look_up_is_back) {
    const lookup_case& c = GetParam();
    set_up_service(c);
    driven_window d = open(c.kind, c.click);
    d.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.window));

    if (c.click == click_kind::after_typing) {
        d.fill_by_hand(second_member);
        wait_until_idle(d);
    } else {
        // The boxes show the first member; the user types the second one's number.
        d.show_member(first_member);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return d.nickname_box->text() == first_members_nickname(c) && d.idle(); }, 10000))
            << d.nickname_box->text().toStdString();
        d.type_number(second_member);
        d.ask_before_click();
    }
    QTest::mouseClick(d.store_button, Qt::LeftButton);

    if (c.click == click_kind::quick && c.service != service_state::unreachable) {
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
    EXPECT_EQ(service->lookups_of(second_member), expected_asks(c));
    EXPECT_TRUE(d.window->isEnabled());
    EXPECT_NE(d.window->cursor().shape(), Qt::WaitCursor);
    wait_until_idle(d);
}

INSTANTIATE_TEST_SUITE_P(three_windows, lookup_before_store_test, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<lookup_case>& info) {
                             return std::string(info.param.title);
                         });

}  // namespace
