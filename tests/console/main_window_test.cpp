/*
 * Tests of the main window of the console: where its controls sit, its titles, status bar and
 * clock, the links that switch its tabs, the manual and automatic refresh, the ways the program
 * ends, and the popup that shows polled messages. Each test opens the window through open_window,
 * which counts loads and updates with an extra loader and records the program's end through
 * end_program instead of quitting. A test that puts a tcp_fault_proxy between the program and the
 * server calls connect_through before open_window, because the window takes the fixture's
 * connection when it is built.
 */
#include "console_fixture.h"
#include "db/connection_settings.h"
#include "link_label.h"
#include "lists/refresh.h"
#include "main_window.h"
#include "message_popup.h"
#include "paint_counter.h"
#include "tcp_fault_proxy.h"
#include "text_literals.h"
#include "ui/input_box.h"

#include "platform/qt_text.h"
#include "ui/message_box.h"
#include "ui/report_list.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPoint>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <atomic>

namespace {

using namespace std::chrono_literals;

// Looks up a named descendant of the given type. A missing one is recorded as a test failure, but
// nullptr is still returned, so a caller that goes on to use the result checks it first.
template <typename T>
T* child(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(q(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class main_window_test : public console_fixture {
protected:
    // The window goes first, while the test's hooks are still set and before the base teardown. A
    // popup still open at the end is deleted here; once closed, current_message_popup gives
    // nullptr, as the poller test shows.
    void TearDown() override {
        window.reset();  // shuts the console down if the test did not
        set_message_box_hook({});
        set_input_box_hook({});
        if (message_popup* popup = current_message_popup())
            delete popup;
        console_fixture::TearDown();
    }

    // poll_interval is how often messages are polled: 15 s keeps the poller quiet, while the popup
    // test passes 20 ms. remote_version comes back as the second status bar cell.
    main_window& open_window(std::chrono::milliseconds poll_interval = 15s) {
        main_window_setup setup;
        setup.remote_version = "v1.0";
        setup.poll_interval = poll_interval;
        // The program's end as its main has it: the connection closes once every worker
        // has ended.
        setup.end_program = [this](int code) {
            // ends counts every call, so a test can prove the program ended exactly once even when
            // ended_with already holds a code.
            ended_with = code;
            ++ends;
            program.close_once_workers_end();
        };
        window = std::make_unique<main_window>(
            signed_in_session(connection, {login_column_kind::user, "admin", own_id}), std::move(setup));
        // loads counts loader runs and updates counts applied results, so a refresh that loads but
        // never shows its rows can be told apart. Both counters are atomic because the loader may
        // run off the GUI thread.
        window->refresher().add_loader([this](const session&) -> list_update {
            ++loads;
            return [this] { ++updates; };
        });
        window->show();
        return *window;
    }

    // The program's connection goes through the proxy, with statements that give up after a
    // second.
    void connect_through(const tcp_fault_proxy& proxy) {
        // Every other setting is the test server's own; only the port and the one second statement
        // timeout change. program.open then connects with these active settings.
        connection_settings through_proxy = db().settings();
        through_proxy.port = proxy.port();
        through_proxy.io_timeout_seconds = 1;
        set_active_connection_settings(through_proxy);
        connection = program.open();
        ASSERT_NE(connection, nullptr);
    }

    // Waits until every refresh started so far has loaded and shown its rows.
    void wait_for_refreshes() { QTRY_VERIFY_WITH_TIMEOUT(!window->refreshing(), 10000); }

    std::unique_ptr<main_window> window;
    // Bumped from the loader added in open_window; the exit tests read ended_with, which stays
    // empty until end_program runs.
    std::atomic<int> loads{0};
    std::atomic<int> updates{0};
    std::optional<int> ended_with;
    int ends = 0;
};

// Places are relative to the client area under the menu bar; every control shows whole
// between the menu bar and the status bar (the two window buttons keep the places above
// the client's top edge that they always had), and the lists whole inside their page.
TEST_F(main_window_test, EveryControlLiesWholeInTheVisibleClientArea) {
    main_window& w = open_window();
    QWidget* client = w.centralWidget();
    const int status_top = w.statusBar()->geometry().top();
    EXPECT_EQ(client->geometry().top(), w.menuBar()->geometry().bottom() + 1);
    // The visible area runs from the client's top-left, in window coordinates, to the window's
    // last column and the row just above the status bar.
    const QRect visible(client->mapTo(&w, QPoint(0, 0)), QPoint(w.width() - 1, status_top - 1));
    for (const char* name :
         {"超级按钮3", "超级按钮1", "超级按钮2", "A", "B", "C", "滑块", "图片框_", "图片框3", "透明标签16", "选择夹1",
          "超级列表框1", "超级列表框2", "超级列表框3", "分组框2", "分组框1", "分组框5"}) {
        auto* control = child<QWidget>(&w, name);
        ASSERT_TRUE(control);
        QRect place(control->mapTo(&w, QPoint(0, 0)), control->size());
        // Only direct children of the client are clamped. For example "×" at {1341, -10, 48, 40}
        // in a window 1385 wide ends at column 1388, so its right is cut to 1384 and its top
        // raised to the client's top.
        if (control->parentWidget() == client) {
            // The window buttons are placed a little beyond the top and right edges.
            place.setTop(std::max(place.top(), visible.top()));
            place.setRight(std::min(place.right(), w.width() - 1));
        }
        EXPECT_TRUE(visible.contains(place))
            << name << " at " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    }
    auto* tabs = child<QTabWidget>(&w, "选择夹1");
    // geometry() is in the parent's coordinates, so it compares with a rectangle at the page's
    // origin for controls that sit directly on the current page.
    const QRect page_area(QPoint(0, 0), tabs->currentWidget()->size());
    for (const char* name : {"超级列表框1", "超级列表框2", "超级列表框3", "分组框2", "分组框1", "分组框5"}) {
        auto* control = child<QWidget>(&w, name);
        EXPECT_TRUE(page_area.contains(control->geometry()))
            << name << " cut by its page of " << page_area.width() << "x" << page_area.height();
    }
}

TEST_F(main_window_test, OpensWithItsControlsTitlesAndStatusBar) {
    main_window& w = open_window();
    // Fixed place and width; the frameless flag is why the window draws its own "×" and "─"
    // buttons, checked below.
    EXPECT_EQ(w.pos(), QPoint(50, 50));
    EXPECT_EQ(w.width(), 1385);
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.windowTitle(), to_qstring(own_table));

    struct expected_button {
        const char* name;
        QRect place;
        const char* text;
    };
    for (const auto& [name, place, text] :
         {expected_button{"超级按钮3", {1341, -10, 48, 40}, "×"}, expected_button{"超级按钮1", {1293, -9, 48, 40}, "─"},
          expected_button{"超级按钮2", {807, 8, 96, 24}, "刷新"}}) {
        auto* button = child<QPushButton>(&w, name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->geometry(), place) << name;
        EXPECT_EQ(button->text(), q(text)) << name;
    }
    struct expected_link {
        const char* name;
        int x;
        const char* text;
    };
    for (const auto& [name, x, text] : {expected_link{"A", 179, "人事信息"}, expected_link{"B", 387, "考勤表"},
                                        expected_link{"C", 595, "离职信息"}}) {
        auto* link = child<link_label>(&w, name);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->geometry(), QRect(x, 0, 208, 32)) << name;
        EXPECT_EQ(link->text(), q(text)) << name;
    }
    EXPECT_EQ(child<QLabel>(&w, "滑块")->geometry(), QRect(181, 0, 216, 5));
    EXPECT_EQ(child<QLabel>(&w, "透明标签16")->text(), "Torvale");

    auto* tabs = child<QTabWidget>(&w, "选择夹1");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->geometry().topLeft(), QPoint(157, 26));
    // The left edge 157 plus width 1227 ends at column 1383, inside the 1385-wide window. The
    // height is only bounded below since it may grow with the window.
    EXPECT_EQ(tabs->width(), 1227);
    EXPECT_GE(tabs->height(), 486);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), q("人事信息"));
    EXPECT_EQ(tabs->tabText(1), q("考勤表"));
    EXPECT_EQ(tabs->tabText(2), q("离职人员"));
    const char* lists[3] = {"超级列表框1", "超级列表框2", "超级列表框3"};
    for (int page = 0; page < 3; ++page) {
        auto* list = child<report_list>(&w, lists[page]);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->parentWidget(), tabs->widget(page)) << lists[page];
        // open_window shows the window but starts no refresh, so every list is empty until one
        // runs.
        EXPECT_EQ(list->rows().row_count(), 0u) << "the lists wait for the first refresh";
    }
    for (const char* panel : {"分组框1", "分组框2", "分组框5"})
        EXPECT_FALSE(child<QGroupBox>(&w, panel)->isVisible()) << panel;

    // The window keeps its titles in GBK, so the UTF-8 literals are converted before comparing.
    auto gbk_titles = [](std::initializer_list<const char*> titles) {
        std::vector<std::string> out;
        for (const char* t : titles)
            out.push_back(utf8_to_gbk(t));
        return out;
    };
    const auto staff = gbk_titles({"编号", "昵称", "部门", "职位", "YY号", "QQ号", "微信号", "手机号", "在线时间",
                                   "入会时间", "审核人/考核人", "地址", "备注", "状态"});
    EXPECT_EQ(w.staff_titles(), staff);
    EXPECT_EQ(w.resigned_titles(), staff);
    EXPECT_EQ(w.attendance_titles(), gbk_titles({"编号", "昵称", "部门", "职位", "YY号", "在线时间", "是否出勤",
                                                 "值班日期", "值班时间", "备注", "消息留言", "状态"}));

    ASSERT_TRUE(child<QStatusBar>(&w, "状态条1"));
    // Cells 0 to 2 are fixed texts and the server version; cell 3 holds the clock, tested next.
    EXPECT_EQ(w.status_text(0), q("服务器版本"));
    EXPECT_EQ(w.status_text(1), "v1.0");
    EXPECT_EQ(w.status_text(2), q("时间"));

    QMenu* settings = w.menuBar()->findChild<QMenu*>("settings_menu");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->title(), q("系统设置"));
    ASSERT_EQ(settings->actions().size(), 2);
    EXPECT_EQ(settings->actions()[0]->text(), q("手动刷新"));
    EXPECT_EQ(settings->actions()[1]->text(), q("开启自动刷新"));
}

TEST_F(main_window_test, ClockTicksEverySecondInTheStatusBar) {
    main_window& w = open_window();
    EXPECT_TRUE(w.clock_timer().isActive());
    EXPECT_EQ(w.clock_timer().interval(), 1000);
    // The first text comes from the clock the fixture starts with. After set_clock, the next tick
    // of the 1000 ms timer shows the new time, and 5 s leaves room for several ticks.
    EXPECT_EQ(w.status_text(3), q("2024年02月03日 09时05分07秒"));
    set_clock([] { return QDateTime(QDate(2024, 11, 13), QTime(21, 0, 1)); });
    QTRY_COMPARE_WITH_TIMEOUT(w.status_text(3), q("2024年11月13日 21时00分01秒"), 5000);
}

TEST_F(main_window_test, LinksSwitchTheTabsAndMoveTheSlider) {
    main_window& w = open_window();
    auto* tabs = child<QTabWidget>(&w, "选择夹1");
    auto* slider = child<QLabel>(&w, "滑块");
    link_label* links[3] = {child<link_label>(&w, "A"), child<link_label>(&w, "B"), child<link_label>(&w, "C")};
    // Clicked in the order 2, 1, 0 so each click moves away from the tab shown before. Only the
    // chosen link takes the blue colour and the slider follows its x.
    for (int chosen : {2, 1, 0}) {
        QTest::mouseClick(links[chosen], Qt::LeftButton);
        EXPECT_EQ(tabs->currentIndex(), chosen);
        EXPECT_EQ(slider->x(), links[chosen]->x());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(links[i]->text_colour(), i == chosen ? QColor(0, 107, 196) : QColor(120, 130, 180))
                << "chosen " << chosen << " link " << i;
    }
    // A right click leaves the tab on 0: only the left button switches.
    QTest::mouseClick(links[1], Qt::RightButton);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Neither opening the window nor switching tabs runs the loader.
    EXPECT_EQ(loads, 0) << "a tab switch reloads nothing";
}

TEST_F(main_window_test, TheRefreshButtonAndMenuRefreshTheLists) {
    main_window& w = open_window();
    QTest::mouseClick(child<QPushButton>(&w, "超级按钮2"), Qt::LeftButton);
    wait_for_refreshes();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(updates, 1);
    w.manual_refresh();
    wait_for_refreshes();
    EXPECT_EQ(updates, 2);
}

TEST_F(main_window_test, AutomaticRefreshRefusesManualRefreshAndBoundsTheInterval) {
    main_window& w = open_window();
    std::vector<std::string> asked, shown;
    set_input_box_hook([&](const input_request& r) -> std::optional<std::string> {
        asked.push_back(r.prompt + "|" + r.title + "|" + r.initial_text);
        EXPECT_TRUE(r.integer_only);
        // "0" is below one second, so the loop falls back to 15 s while refresh_interval keeps 0.
        return std::string("0");
    });
    set_message_box_hook([&](const message_request& r) {
        shown.push_back(r.text + "|" + r.title);
        return message_answer::ok;
    });
    w.start_auto_refresh();
    EXPECT_EQ(asked, std::vector<std::string>{"请输入刷新间隔时间！单位秒！|自动刷新间隔时间设置|15"_gbk});
    EXPECT_EQ(w.auto_refresh_mode(), "自动刷新"_gbk);
    EXPECT_EQ(w.refresh_interval(), 0);
    EXPECT_TRUE(w.auto_refresh_timer().isActive());
    EXPECT_EQ(w.auto_refresh_timer().interval(), 15000) << "below one second counts as 15";
    wait_for_refreshes();
    EXPECT_EQ(updates, 1) << "the first automatic refresh starts at once";

    // In automatic mode a manual refresh only shows the refusal; loads stays 1 after waiting.
    w.manual_refresh();
    EXPECT_EQ(shown, std::vector<std::string>{"你已经开启了数据自动刷新模式！请不要手动刷新！|信息："_gbk});
    wait_for_refreshes();
    EXPECT_EQ(loads, 1) << "refused: nothing refreshed";

    // Chosen again: one loop at the new interval, not a second loop.
    set_input_box_hook([](const input_request&) { return std::optional<std::string>("120"); });
    // The same timer takes the new 120 s interval. The final wait lets the refresh this start
    // begins finish before TearDown.
    w.start_auto_refresh();
    EXPECT_EQ(w.auto_refresh_timer().interval(), 120000);
    wait_for_refreshes();
}

TEST_F(main_window_test, CancellingTheIntervalStillStartsTheLoopAndSetsTheMode) {
    main_window& w = open_window();
    // A cancelled prompt acts like an invalid interval: mode set, 15 s, one refresh at once.
    set_input_box_hook([](const input_request&) { return std::nullopt; });
    w.start_auto_refresh();
    EXPECT_EQ(w.auto_refresh_mode(), "自动刷新"_gbk);
    EXPECT_EQ(w.auto_refresh_timer().interval(), 15000);
    wait_for_refreshes();
    EXPECT_EQ(updates, 1);
}

TEST_F(main_window_test, AnsweringNoToTheExitQuestionLeavesEverythingRunning) {
    main_window& w = open_window();
    std::vector<std::string> asked;
    set_message_box_hook([&](const message_request& r) {
        asked.push_back(r.text + "|" + r.title);
        EXPECT_EQ(r.buttons, message_buttons::yes_no);
        EXPECT_EQ(r.icon, message_icon::information);
        return message_answer::no;
    });
    QTest::mouseClick(child<QPushButton>(&w, "超级按钮3"), Qt::LeftButton);
    EXPECT_EQ(asked, std::vector<std::string>{"您确定要退出吗？|软件关闭提示"_gbk});
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(ended_with);
    // The one worker running since the window opened is still running, and the connection is the
    // same.
    EXPECT_EQ(running_worker_count(), 1u);
    EXPECT_EQ(program.connection(), connection);
}

// With the server frozen, the exit waits for it off the GUI thread: the window keeps
// handling events, and the program still ends with its connection closed.
TEST_F(main_window_test, ExitWithAFrozenServerKeepsTheWindowAliveAndEnds) {
    tcp_fault_proxy proxy(db().settings().port);
    connect_through(proxy);
    main_window& w = open_window();
    set_message_box_hook([](const message_request&) { return message_answer::yes; });
    // With the proxy stalled, statements time out after the one second set in connect_through,
    // which lets the exit finish inside the 10 s wait.
    proxy.set_stalled(true);
    bool events_handled = false;
    // This only fires if the event loop keeps running while the exit waits on the server.
    QTimer::singleShot(200, &w, [&] { events_handled = true; });
    QTest::mouseClick(child<QPushButton>(&w, "超级按钮3"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ended_with, std::optional<int>(0), 10000);
    proxy.set_stalled(false);
    EXPECT_TRUE(events_handled);
    EXPECT_EQ(ended_with, 0);
    EXPECT_EQ(running_worker_count(), 0u);
    EXPECT_EQ(program.connection(), nullptr);
}

// The exit returns at once: while the console shuts down the window stays shown and keeps
// painting, but takes no input, so a second press of "×" asks nothing and ends nothing
// twice.
TEST_F(main_window_test, DuringTheExitTheWindowPaintsAndASecondPressDoesNothing) {
    tcp_fault_proxy proxy(db().settings().port);
    connect_through(proxy);
    main_window& w = open_window();
    int questions = 0;
    set_message_box_hook([&](const message_request&) {
        ++questions;
        return message_answer::yes;
    });
    paint_counter painted(&w);
    proxy.set_stalled(true);
    QPushButton* close_button = child<QPushButton>(&w, "超级按钮3");
    QTest::mouseClick(close_button, Qt::LeftButton);
    EXPECT_FALSE(ended_with);
    EXPECT_TRUE(w.isVisible());
    // The disabled window ignores the second click and the window manager's close below, so the
    // question is asked once.
    EXPECT_FALSE(w.isEnabled());
    QTest::mouseClick(close_button, Qt::LeftButton);
    w.close();  // the window manager's close, too
    const int paints_before = painted.paints;
    // A forced repaint that arrives proves painting goes on while the exit is still waiting.
    w.update();
    QTRY_VERIFY_WITH_TIMEOUT(painted.paints > paints_before, 10000);
    EXPECT_FALSE(ended_with);
    QTRY_COMPARE_WITH_TIMEOUT(ended_with, std::optional<int>(0), 10000);
    proxy.set_stalled(false);
    // Gives a late second end a chance to arrive before ends is checked.
    QTest::qWait(50);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(program.connection(), nullptr);
}

TEST_F(main_window_test, ExitStopsEveryWorkerMarksOnlyThisAccountOfflineAndEnds) {
    main_window& w = open_window();
    set_message_box_hook([](const message_request&) { return message_answer::yes; });
    set_input_box_hook([](const input_request&) { return std::optional<std::string>("1"); });
    w.start_auto_refresh();
    // A refresh still waiting in its query when the window goes.
    w.refresher().add_loader([](const session&) -> list_update {
        wait_or_stop(std::chrono::hours(1));
        return {};
    });
    w.refresh_now();

    QTest::mouseClick(child<QPushButton>(&w, "超级按钮3"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ended_with, std::optional<int>(0), 10000);
    EXPECT_EQ(ended_with, 0);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(running_worker_count(), 0u);
    EXPECT_FALSE(w.auto_refresh_timer().isActive());
    EXPECT_EQ(program.connection(), nullptr);
    // Only this account's row is set offline; the other signed-in account keeps its state.
    EXPECT_EQ(db().scalar("SELECT zhuangtai FROM userer WHERE id=" + std::to_string(own_id)), "离线");
    EXPECT_EQ(db().scalar("SELECT zhuangtai FROM userer WHERE id=" + std::to_string(other_id)), "在线");
}

TEST_F(main_window_test, ClosingByAnotherRouteEndsTheSameWayWithoutTheQuestion) {
    main_window& w = open_window();
    // Any question on this route fails the test; answering no would otherwise keep the window.
    set_message_box_hook([](const message_request&) -> message_answer {
        ADD_FAILURE() << "no question on this route";
        return message_answer::no;
    });
    w.close();
    QTRY_COMPARE_WITH_TIMEOUT(ended_with, std::optional<int>(0), 10000);
    EXPECT_EQ(ended_with, 0);
    EXPECT_EQ(running_worker_count(), 0u);
    EXPECT_EQ(db().scalar("SELECT zhuangtai FROM userer WHERE id=" + std::to_string(own_id)), "离线");
}

QRect bottom_right_place(const QSize& size) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect's right() and bottom() are the last pixel, hence the + 1: with an area right of 1919
    // and a width of 380, the left edge is 1540.
    return QRect(area.right() - size.width() + 1, area.bottom() - size.height() + 1, size.width(), size.height());
}

TEST_F(main_window_test, ThePollerShowsMessagesInThePopupAndUpdatesItInPlace) {
    // Five messages dated a month back for 6001 stay unshown; the last check finds all five still
    // flagged no.
    for (int i = 0; i < 5; ++i)  // a backlog of last month's: never shown, today's first
        leave_message("6001", "上个月", own_table, fixed_now().addMonths(-1).addSecs(i));
    leave_message("5001", "<b>第一条</b>", own_table);
    leave_message("5001", "to the other account", other_table);
    open_window(20ms);

    QTRY_VERIFY_WITH_TIMEOUT(current_message_popup() && current_message_popup()->isVisible(), 10000);
    message_popup* popup = current_message_popup();
    EXPECT_EQ(popup->size(), QSize(380, 211));
    EXPECT_TRUE(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(popup->frameGeometry(), bottom_right_place(popup->size()));
    auto* text = child<QLabel>(popup, "透明标签6");
    // Plain text format makes the markup show as written instead of being rendered.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->text(), q("<b>第一条</b>"));
    EXPECT_EQ(child<QLabel>(popup, "透明标签4")->text(), "5001");
    EXPECT_EQ(child<QLabel>(popup, "透明标签5")->text(), to_qstring(message_time_text(fixed_now())));
    EXPECT_EQ(child<QLabel>(popup, "标签1")->text(), q(" 系统消息"));
    // Only the message left for this window's table is flagged as shown; the one for the other
    // account stays no.
    QTRY_COMPARE_WITH_TIMEOUT(shown_flag("5001", own_table), std::string("yes"), 10000);
    EXPECT_EQ(shown_flag("5001", other_table), "no");

    // Moved by the user: a new message replaces the texts and leaves it where it is.
    popup->move(popup->pos() - QPoint(30, 30));
    // A new message reuses the open popup and must not move it back to the corner.
    const QPoint moved = popup->pos();
    leave_message("5002", "第二条", own_table);
    QTRY_COMPARE_WITH_TIMEOUT(text->text(), q("第二条"), 10000);
    EXPECT_EQ(current_message_popup(), popup);
    EXPECT_EQ(popup->pos(), moved);
    EXPECT_EQ(child<QLabel>(popup, "透明标签4")->text(), "5002");

    // Closed: the next message opens a new one at the bottom right.
    QTest::mouseClick(child<QPushButton>(popup, "超级按钮1"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(current_message_popup() == nullptr, 10000);
    leave_message("5003", "第三条", own_table);
    QTRY_VERIFY_WITH_TIMEOUT(current_message_popup() && current_message_popup()->isVisible(), 10000);
    EXPECT_EQ(current_message_popup()->frameGeometry(), bottom_right_place(QSize(380, 211)));
    EXPECT_EQ(child<QLabel>(current_message_popup(), "透明标签6")->text(), q("第三条"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM liuyan WHERE YY='6001' AND shifoubobao='no'"), "5");
}

}  // namespace
