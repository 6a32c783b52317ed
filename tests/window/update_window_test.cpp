// The update window: its layout in both programs, the blink, the drag by the label, and a
// window that stays alive while the download runs.

#include "fake_profile_service.h"
#include "paint_counter.h"
#include "platform/qt_text.h"
#include "platform/workers.h"
#include "test_patience.h"
#include "text/encoding.h"
#include "ui/message_box.h"
#include "ui/update_window.h"
#include "update_sandbox.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using names = std::vector<std::string>;

// findChild searches all descendants by object name and returns nullptr when none matches, which
// the layout test asserts against.
QLabel* label_of(update_window& window) {
    return window.findChild<QLabel*>(QString::fromUtf8("透明标签1"));
}

class update_window_test : public ::testing::Test {
protected:
    // The answer is always ok, so the success box at the end of a download never blocks the event
    // loop the tests wait on.
    void SetUp() override {
        set_message_box_hook([this](const message_request& request) {
            told.push_back(request.text);
            return message_answer::ok;
        });
    }
    void TearDown() override { set_message_box_hook({}); }

    // Records the exit code instead of acting on it, so tests can wait for ended_with and compare
    // the code.
    update_window_setup setup_for(const update_window_layout& layout = console_update_window_layout()) {
        update_window_setup setup;
        setup.layout = layout;
        setup.executable_path = sandbox.executable_path();
        setup.end_program = [this](int code) { ended_with = code; };
        return setup;
    }

    // A program that takes its time: `pieces` pieces of 4 KiB (the dummy program, padded),
    // the whole length announced.
    void serve_slowly(const std::string& path, std::size_t pieces) {
        fake_reply slow;
        slow.mode = reply_mode::trickle;
        slow.body = dummy_program_bytes();
        slow.trickle_piece = 4096;
        // The announced length is pieces × 4096. For example, 200 pieces give 819200 bytes, sent
        // one piece every 10 ms over about two seconds.
        slow.trickle_total = pieces * 4096;
        slow.trickle_interval = std::chrono::milliseconds(10);
        slow.headers = {"Content-Length: " + std::to_string(slow.trickle_total)};
        service.set_reply(path, slow);
    }

    fake_profile_service service;
    update_sandbox sandbox;
    names told;  // GBK
    std::optional<int> ended_with;
};

struct layout_case {
    const char* program;
    update_window_layout layout;
    QSize size;
    QRect label;
};

TEST_F(update_window_test, each_program_has_its_own_size_and_one_label) {
    // Both labels are 408×48; only the console window's label sits at the origin, while the member
    // window insets it by 8 on each side.
    const std::vector<layout_case> cases = {
        {"console", console_update_window_layout(), QSize(411, 47), QRect(0, 0, 408, 48)},
        {"member", member_update_window_layout(), QSize(432, 65), QRect(8, 8, 408, 48)},
    };
    for (const layout_case& c : cases) {
        SCOPED_TRACE(c.program);
        update_window window({"v1.1", service.url("/console.bin")}, setup_for(c.layout));
        window.show();
        EXPECT_EQ(window.size(), c.size);
        // Both layouts place the window at (50, 50), the start point the drag test's arithmetic
        // relies on.
        EXPECT_EQ(window.pos(), QPoint(50, 50));
        EXPECT_EQ(window.windowTitle(), QString());
        QLabel* label = label_of(window);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), c.label);
        EXPECT_EQ(label->text(), QString::fromUtf8("自动更新中，请稍后！！！"));
        EXPECT_FALSE(label->autoFillBackground());
        EXPECT_EQ(window.label_colour(), update_window::black);
        // Exactly one child widget means the label is the window's only content.
        EXPECT_EQ(window.findChildren<QWidget*>().size(), 1);
    }
    EXPECT_EQ(service.request_count(), 0u);  // nothing starts before start_self_update
}

TEST_F(update_window_test, the_label_turns_green_at_once_and_alternates_every_second) {
    // At 10 ms per piece, 20000 pieces would take about 200 seconds to arrive.
    serve_slowly("/slow", 20000);  // never done while this test looks
    update_window window({"v1.1", service.url("/slow")}, setup_for());
    window.show();
    EXPECT_EQ(window.label_colour(), update_window::black);

    // The colour turns green synchronously in start_self_update, before the one-second timer first
    // fires.
    window.start_self_update();
    EXPECT_EQ(window.label_colour(), update_window::green);
    EXPECT_TRUE(window.blink_timer().isActive());
    EXPECT_EQ(window.blink_timer().interval(), 1000);
    std::vector<QColor> seen;
    // Calling the slot directly stands in for four timer ticks; each call flips the colour, so
    // from green the sequence is black, green, black, green.
    for (int step = 0; step < 4; ++step) {
        window.blink_update_label();
        seen.push_back(window.label_colour());
    }
    EXPECT_EQ(seen, (std::vector<QColor>{update_window::black, update_window::green, update_window::black,
                                         update_window::green}));
}

TEST_F(update_window_test, the_window_blinks_and_repaints_while_the_download_runs) {
    serve_slowly("/slow", 200);  // 800 KiB in about two seconds
    update_window_setup setup = setup_for();
    // At 50 ms, six blinks need about 300 ms, well inside the two seconds the download takes.
    setup.blink_interval = std::chrono::milliseconds(50);
    update_window window({"v1.1", service.url("/slow")}, setup);
    window.show();
    paint_counter painted(label_of(window));
    int blinks = 0;
    // Counts real timer ticks, so the wait below proves the event loop kept running during the
    // download.
    QObject::connect(&window.blink_timer(), &QTimer::timeout, [&] { ++blinks; });

    window.start_self_update();
    // The GUI thread is free while the worker downloads: the blink goes on and the label
    // is painted again and again, all before the download is over.
    QTRY_VERIFY_WITH_TIMEOUT(blinks >= 6 && painted.paints >= 6, long_patience_ms);
    // Still updating and not yet ended, so the blinks and paints above happened while the download
    // ran.
    EXPECT_TRUE(window.updating());
    EXPECT_FALSE(ended_with);
    // The old program stays in place for as long as the download runs.
    EXPECT_EQ(sandbox.files(), names{"console"});

    QTRY_VERIFY_WITH_TIMEOUT(ended_with.has_value(), long_patience_ms);
    EXPECT_EQ(*ended_with, 0);
    EXPECT_EQ(told, names{"更新成功！"_gbk});
    EXPECT_EQ(sandbox.files(), names{"consolev1.1"});
    // The size equals the announced total, 200 × 4096 = 819200 bytes, not just the dummy program's
    // own length.
    EXPECT_EQ(sandbox.read("consolev1.1").size(), 200u * 4096);
}

TEST_F(update_window_test, starting_takes_the_sign_in_window_away) {
    serve_slowly("/slow", 20000);
    int sign_in_closed = 0;
    // The third argument stands for closing the sign-in window; it is counted to show it runs
    // exactly once.
    update_window window({"v1.1", service.url("/slow")}, setup_for(), [&] { ++sign_in_closed; });
    window.show();
    EXPECT_EQ(sign_in_closed, 0);
    window.start_self_update();
    EXPECT_EQ(sign_in_closed, 1);
    window.start_self_update();  // a second start changes nothing
    EXPECT_EQ(sign_in_closed, 1);
}

TEST_F(update_window_test, closing_the_window_during_the_download_keeps_the_old_program) {
    serve_slowly("/slow", 20000);
    auto window = std::make_unique<update_window>(version_record{"v1.1", service.url("/slow")}, setup_for());
    window->show();
    window->start_self_update();
    // Waiting for the request makes sure the download has really begun before the window is
    // destroyed.
    QTRY_COMPARE_WITH_TIMEOUT(service.request_count(), 1u, long_patience_ms);
    ASSERT_TRUE(window->updating());
    ASSERT_FALSE(ended_with);
    // Destroying the window mid-download is the case under test.
    window.reset();
    // The download was asked to stop; the program's end would wait for it as this does.
    EXPECT_TRUE(wait_all_workers());
    // Delivers any queued signals, so a late completion would have set ended_with or shown a box
    // before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ended_with);
    EXPECT_EQ(told, names{});
    EXPECT_EQ(sandbox.files(), names{"console"});
    // The old file is compared byte for byte, so a partial write to it would show here.
    EXPECT_EQ(sandbox.read("console"), dummy_program_bytes());
}

TEST_F(update_window_test, the_window_is_dragged_by_its_label) {
    // An empty address is harmless because this test never calls start_self_update.
    update_window window({"v1.1", ""}, setup_for(member_update_window_layout()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QLabel* label = label_of(window);
    // Pressing at (20, 10) and moving to (50, 30) is a shift of (30, 20), which takes the window
    // from (50, 50) to (80, 70).
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(label, QPoint(50, 30));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(window.pos(), QPoint(80, 70));
    // Once the button is let go, the mouse moves alone.
    QTest::mouseMove(label, QPoint(10, 10));
    EXPECT_EQ(window.pos(), QPoint(80, 70));
}

}  // namespace
