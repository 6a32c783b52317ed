/*
 * Checks run_in_background: the work runs on another thread and its continuation comes back on the
 * GUI thread. The continuation is dropped when the context object is destroyed first, or when the
 * work throws. stop_all_workers cuts short a worker blocked in wait_or_stop and waits for it to
 * end. SetUp makes sure an application exists, and TearDown fails any test that leaves a worker
 * that cannot be stopped.
 */
#include "core_application.h"
#include "platform/background.h"
#include "test_patience.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

class Background : public ::testing::Test {
protected:
    void SetUp() override { ensure_application(); }
    void TearDown() override { EXPECT_TRUE(stop_all_workers()); }
};

TEST_F(Background, WorkRunsOffTheGuiThreadAndItsResultComesBackOnIt) {
    QObject context;
    // Atomic because the work writes it on the worker thread while the test thread reads it. It
    // starts true, so only the work's own check can turn it false.
    std::atomic<bool> work_on_gui{true};
    bool then_on_gui = false;
    std::string got;
    run_in_background(
        &context,
        [&] {
            work_on_gui = is_gui_thread();
            return std::string("done");
        },
        [&](std::string result) {
            then_on_gui = is_gui_thread();
            got = std::move(result);
        });
    EXPECT_TRUE(got.empty());  // returned at once, before the work's result
    // qWaitFor processes events while it waits, which gives the continuation its turn to run on
    // this thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !got.empty(); }, patience_ms));
    EXPECT_EQ(got, "done");
    EXPECT_FALSE(work_on_gui);
    EXPECT_TRUE(then_on_gui);

    bool void_then_ran = false;
    // A work that returns nothing pairs with a continuation that takes no argument.
    run_in_background(
        &context, [] {}, [&] { void_then_ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return void_then_ran; }, patience_ms));
}

TEST_F(Background, NoContinuationOnceTheContextIsGone) {
    auto context = std::make_unique<QObject>();
    std::atomic<bool> release{false};
    std::atomic<bool> work_ended{false};
    bool then_ran = false;
    run_in_background(
        context.get(),
        [&] {
            while (!release)
                std::this_thread::sleep_for(1ms);
            work_ended = true;
            return 1;
        },
        [&](int) { then_ran = true; });
    // The context is destroyed while the work is still held in its loop, so the result arrives
    // only after the context is gone.
    context.reset();
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return work_ended.load(); }, patience_ms));
    // Allows 50 ms for any continuation that was still queued to run before the check.
    QTest::qWait(50);
    EXPECT_FALSE(then_ran);
}

TEST_F(Background, TheExitStopsBackgroundWorkAndWaitsForIt) {
    QObject context;
    // Stays -1 until the work records how its wait ended. The expected 0 means the stop ended the
    // hour-long wait early.
    std::atomic<int> waited_whole_hour{-1};
    std::atomic<bool> started{false};
    run_in_background(
        &context,
        [&] {
            started = true;
            waited_whole_hour = wait_or_stop(1h) ? 1 : 0;
        },
        [] {});
    // Waits until the work is inside its wait, so the stop interrupts that wait instead of landing
    // before the work starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, patience_ms));
    EXPECT_TRUE(stop_all_workers());
    EXPECT_EQ(waited_whole_hour, 0);
    EXPECT_EQ(running_worker_count(), 0u);
}

TEST_F(Background, AWorkThatThrowsHasNoContinuationAndEndsItsWorker) {
    QObject context;
    bool then_ran = false;
    run_in_background(
        &context, []() -> int { throw std::runtime_error("broken"); }, [&](int) { then_ran = true; });
    // The exception does not reach the test; the wait still returns true once the throwing worker
    // has ended.
    EXPECT_TRUE(wait_all_workers());
    QTest::qWait(50);
    EXPECT_FALSE(then_ran);
    EXPECT_EQ(running_worker_count(), 0u);
}

}  // namespace
