/*
 * Checks start_busy_work, which runs a work function on another thread and hands its result to a
 * then-function on the GUI thread. While any work for a window runs, the window is disabled with a
 * wait cursor, yet the event loop keeps running. Overlapping works give the window back only after
 * the last one ends, and a window disabled beforehand stays disabled. A window destroyed mid-work
 * gets no then-call. The fixture requires stop_all_workers to succeed after each test.
 */
#include "test_patience.h"
#include "ui/busy_work.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A work that runs until the test lets it go.
struct gate {
    // The test thread sets this and the worker thread reads it, so it must be atomic.
    std::atomic<bool> open{false};
    // Polls every millisecond, so the work stays blocked until the test opens the gate.
    void wait() const {
        while (!open)
            std::this_thread::sleep_for(1ms);
    }
};

class BusyWork : public ::testing::Test {
protected:
    // A test that leaves a worker that cannot be stopped fails here.
    void TearDown() override { EXPECT_TRUE(stop_all_workers()); }
};

TEST_F(BusyWork, TheWindowIsBusyAndKeepsHandlingEventsUntilTheResultArrives) {
    QWidget window;
    window.show();
    gate g;
    int ticks = 0;
    QTimer clock;
    // The 5 ms ticks are counted only while the GUI thread is free to handle events.
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(5);
    int result = 0;
    bool enabled_in_then = false;
    start_busy_work(
        &window,
        [&] {
            g.wait();
            return 42;
        },
        [&](int r) {
            result = r;
            enabled_in_then = window.isEnabled();
        });
    EXPECT_FALSE(window.isEnabled());
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    // qWaitFor runs the event loop; three ticks prove that the blocked work does not hold the GUI
    // thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, patience_ms));  // the clock runs on
    // The work is still at the gate, so no result has arrived.
    EXPECT_EQ(result, 0);
    g.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return result == 42; }, patience_ms));
    EXPECT_TRUE(enabled_in_then);  // a message box shown there is not over a dead window
    EXPECT_TRUE(window.isEnabled());
    EXPECT_NE(window.cursor().shape(), Qt::WaitCursor);
}

TEST_F(BusyWork, OverlappingWorksGiveTheWindowBackAfterTheLastAndKeepADisabledWindowDisabled) {
    QWidget window;
    gate first, second;
    int ended = 0;
    start_busy_work(
        &window, [&] { first.wait(); }, [&] { ++ended; });
    start_busy_work(
        &window, [&] { second.wait(); }, [&] { ++ended; });
    first.open = true;
    // The first then-call has run, but the window stays disabled because the second work is still
    // running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 1; }, patience_ms));
    EXPECT_FALSE(window.isEnabled());
    second.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 2; }, patience_ms));
    EXPECT_TRUE(window.isEnabled());

    // The window is disabled before the work starts, so its earlier state must come back, not a
    // forced enabled state.
    window.setEnabled(false);
    bool done = false;
    start_busy_work(
        &window, [] {}, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, patience_ms));
    EXPECT_FALSE(window.isEnabled());
}

TEST_F(BusyWork, AWindowClosedDuringTheWorkGetsNoResult) {
    auto window = std::make_unique<QWidget>();
    gate g;
    std::atomic<bool> work_ended{false};
    bool then_ran = false;
    start_busy_work(
        window.get(),
        [&] {
            g.wait();
            work_ended = true;
        },
        [&] { then_ran = true; });
    // The window is destroyed while its work is still blocked at the gate.
    window.reset();
    g.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return work_ended.load(); }, patience_ms));
    // The work runs to its end even with its window gone.
    EXPECT_TRUE(wait_all_workers());
    // Events are handled for 50 ms so that a queued then-call would have had time to run.
    QTest::qWait(50);
    EXPECT_FALSE(then_ran);
}

}  // namespace
