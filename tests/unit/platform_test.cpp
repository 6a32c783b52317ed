/*
 * Checks the platform layer through its visible behaviour. Text crosses between GBK strings and
 * QString. Workers are started with start_worker and stopped through a stop request. The waits
 * (wait_or_stop, delay_with_events, wait_until_or_stop) return false when cut short, or at once on
 * the GUI thread. end_program stops the workers and then leaves the event loop, or the process,
 * with its code. The fixture creates the application before each test and stops all workers after
 * it.
 */
#include "core_application.h"
#include "platform/delay.h"
#include "platform/program_exit.h"
#include "platform/qt_text.h"
#include "platform/workers.h"
#include "test_patience.h"
#include "text/encoding.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

class Platform : public ::testing::Test {
protected:
    // QTimer, processEvents and exec below all need a QCoreApplication to exist before the test
    // body runs.
    void SetUp() override { ensure_application(); }
    // Stopping every worker here catches a test that leaves one running: a failed stop fails that
    // test instead of leaving a thread for the next one.
    void TearDown() override { EXPECT_TRUE(stop_all_workers()); }
};

TEST_F(Platform, TextsCrossTheQtEdgeWhole) {
    const std::string gbk = "信息：YY号 123"_gbk;
    QString text = to_qstring(gbk);
    EXPECT_EQ(text, QString::fromUtf8("信息：YY号 123"));
    EXPECT_EQ(from_qstring(text), gbk);
    EXPECT_EQ(to_qstring(""), QString());
    // characters that GBK lacks cross both ways
    for (const char* utf8 : {"a\xF0\x9F\x98\x80z", "서울 강남", "表情😀𠀀尾", "Ñ™"}) {
        SCOPED_TRACE(utf8);
        // For characters GBK lacks, from_qstring gives the same bytes as utf8_to_gbk, and the
        // round trip after it restores the exact text, so these characters are carried reversibly
        // rather than lost.
        EXPECT_EQ(from_qstring(QString::fromUtf8(utf8)), utf8_to_gbk(utf8));
        EXPECT_EQ(to_qstring(from_qstring(QString::fromUtf8(utf8))), QString::fromUtf8(utf8));
    }
}

TEST_F(Platform, StopAllWorkersWakesWaitsAtOnce) {
    std::atomic<int> waited_whole_time{-1};
    std::atomic<int> delay_result{-1};
    std::atomic<bool> saw_stop{false};
    std::atomic<int> started{0};
    start_worker([&] {
        ++started;
        waited_whole_time = wait_or_stop(1h) ? 1 : 0;
        saw_stop = stop_requested();
    });
    start_worker([&] {
        ++started;
        delay_result = delay_with_events(1, 3) ? 1 : 0;  // one hour
    });
    // Both bodies must have begun before the stop is asked for, so the stop reaches workers that
    // are already running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started == 2; }, patience_ms));
    EXPECT_EQ(running_worker_count(), 2u);
    EXPECT_FALSE(stop_requested());  // not a worker

    // stop_all_workers must wake both hour-long waits and join them; each wait then reports false,
    // meaning it was cut short.
    EXPECT_TRUE(stop_all_workers());
    EXPECT_EQ(running_worker_count(), 0u);
    EXPECT_EQ(waited_whole_time, 0);
    EXPECT_EQ(delay_result, 0);
    EXPECT_TRUE(saw_stop);
}

TEST_F(Platform, StopWorkerStopsOnlyThatOneAndFinishedWorkersLeave) {
    std::atomic<bool> first_stopped{false};
    std::atomic<bool> second_stopped{false};
    // worker_ptr lets one worker be stopped alone; stopping a worker that has already ended still
    // reports true.
    worker_ptr first = start_worker([&] { first_stopped = !wait_or_stop(1h); });
    worker_ptr second = start_worker([&] { second_stopped = !wait_or_stop(1h); });
    EXPECT_TRUE(stop_worker(first));
    EXPECT_TRUE(first_stopped);
    EXPECT_EQ(running_worker_count(), 1u);
    EXPECT_FALSE(second_stopped);
    EXPECT_TRUE(stop_worker(second));
    EXPECT_TRUE(stop_worker(first));  // already ended

    start_worker([] {});
    start_worker([] { wait_or_stop(1ms); });
    // wait_all_workers waits for workers that finish by themselves instead of stopping them, and
    // they leave the count.
    EXPECT_TRUE(wait_all_workers());
    EXPECT_EQ(running_worker_count(), 0u);
}

TEST_F(Platform, WorkerCanStopItselfAndStopAllSkipsTheCaller) {
    std::atomic<int> own_stop{-1};
    std::atomic<int> all_stop{-1};
    std::atomic<bool> other_stopped{false};
    start_worker([&] { other_stopped = !wait_or_stop(1h); });
    start_worker([&] {
        // From inside a worker, stop_all_workers stops the others without joining its caller, yet
        // it still sets the caller's own stop request.
        all_stop = stop_all_workers() ? 1 : 0;  // must not wait for itself
        own_stop = stop_requested() ? 1 : 0;
    });
    EXPECT_TRUE(wait_all_workers());
    EXPECT_EQ(all_stop, 1);
    EXPECT_EQ(own_stop, 1);
    EXPECT_TRUE(other_stopped);
}

TEST_F(Platform, DelayOfZeroReturnsAtOnceWithoutHandlingEvents) {
    bool posted_ran = false;
    QTimer::singleShot(0, [&] { posted_ran = true; });
    // A zero or negative delay returns true at once; the timer posted before it is still pending
    // afterwards, so no event ran during the call.
    EXPECT_TRUE(delay_with_events(0));
    EXPECT_TRUE(delay_with_events(-5, 1));
    EXPECT_FALSE(posted_ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted_ran);
}

// The GUI thread never waits: a wait asked for there returns false at once, and no event
// is handled inside it (a handler would otherwise run inside another one).
TEST_F(Platform, WaitsOnTheGuiThreadAreRefusedAtOnceWithoutHandlingEvents) {
    bool posted_ran = false;
    QTimer::singleShot(0, [&] { posted_ran = true; });
    EXPECT_FALSE(wait_or_stop(1h));
    EXPECT_FALSE(delay_with_events(1, 3));  // one hour
    EXPECT_FALSE(wait_until_or_stop([] { return false; }));
    // When its condition already holds, wait_until_or_stop returns true even on the GUI thread.
    EXPECT_TRUE(wait_until_or_stop([] { return true; }));
    EXPECT_FALSE(posted_ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted_ran);
}

TEST_F(Platform, PlainThreadsSleepAndAreNeverStopped) {
    std::atomic<int> result{-1};
    // A std::thread not started by start_worker really sleeps, gets true from each wait and never
    // sees a stop request.
    std::thread plain([&] { result = (wait_or_stop(1ms) && delay_with_events(1) && !stop_requested()) ? 1 : 0; });
    plain.join();
    EXPECT_EQ(result, 1);
}

TEST_F(Platform, EndProgramStopsWorkersAndLeavesTheEventLoopWithItsCode) {
    std::atomic<bool> worker_stopped{false};
    start_worker([&] { worker_stopped = !wait_or_stop(1h); });
    // Posted as a timer, end_program runs inside exec, which returns 5 after the worker has been
    // stopped.
    QTimer::singleShot(0, [] { end_program(5); });
    EXPECT_EQ(QCoreApplication::exec(), 5);
    EXPECT_TRUE(worker_stopped);
    EXPECT_EQ(running_worker_count(), 0u);
}

TEST_F(Platform, EndProgramFromAWorkerIsHandedToTheGuiThread) {
    std::atomic<bool> caller_asked_to_stop{false};
    std::atomic<bool> other_stopped{false};
    start_worker([&] { other_stopped = !wait_or_stop(1h); });
    start_worker([&] {
        // From a worker, end_program only sets the caller's stop request and returns; the GUI loop
        // carries out the exit and stops the other worker.
        end_program(7);
        caller_asked_to_stop = stop_requested();
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_TRUE(caller_asked_to_stop);
    EXPECT_TRUE(other_stopped);
    EXPECT_EQ(running_worker_count(), 0u);
}

TEST_F(Platform, EndProgramOutsideTheEventLoopExitsWithItsCode) {
    // Outside a running loop, end_program exits the process; the threadsafe style re-runs the test
    // binary for the child that dies.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(end_program(3), ::testing::ExitedWithCode(3), "");
}

}  // namespace
