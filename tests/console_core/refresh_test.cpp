/*
 * Tests how the auto-refresh interval is read and how a list refresh runs. leading_integer takes
 * the number at the start of a text, and auto_refresh_period maps seconds to a period. A
 * list_refresher holds loaders. start runs each loader off the GUI thread in the order they were
 * added. Each loader's returned update runs on the GUI thread before the next loader starts, and
 * then the done callback fires. If the context object is destroyed, no further update, loader or
 * done callback runs.
 */
#include "lists/refresh.h"

#include "platform/workers.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Leading blanks and a sign are accepted. A sign not directly followed by a digit ("- 5") gives 0,
// and an overflowing number is clamped to INT_MAX.
TEST(refresh_interval, TakesTheLeadingNumberOfTheText) {
    const std::pair<std::string, int> cases[] = {
        {"15", 15}, {"  30", 30}, {"+7", 7}, {"-3", -3}, {"12abc", 12},
        {"abc", 0}, {"", 0},      {"0", 0},  {"- 5", 0}, {"99999999999", INT_MAX},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(leading_integer(text), expected) << text;
}

// Zero, negatives and INT_MIN all become 15. INT_MAX gives INT_MAX / 1000 (2147483), not INT_MAX
// itself.
TEST(refresh_interval, AnIntervalBelowOneSecondCountsAsFifteen) {
    const std::pair<int, long> cases[] = {
        {1, 1}, {15, 15}, {600, 600}, {0, 15}, {-5, 15}, {INT_MIN, 15}, {INT_MAX, INT_MAX / 1000},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(auto_refresh_period(seconds).count(), expected) << seconds;
}

class refresh : public ::testing::Test {
protected:
    // Stops any worker a test left running, and fails the test if one cannot be stopped.
    void TearDown() override { EXPECT_TRUE(stop_all_workers()); }

    list_refresher refresher;
    QObject context;  // the window
};

TEST_F(refresh, LoadersQueryInTheWorkerAndUpdateOnTheGuiThreadInOrder) {
    std::mutex mutex;
    std::vector<std::string> steps;
    auto note = [&](std::string step) {
        std::lock_guard lock(mutex);
        steps.push_back(std::move(step));
    };
    QThread* gui = QCoreApplication::instance()->thread();
    for (std::string list : {"staff", "attendance"}) {
        // list is captured by value because each loader outlives the loop iteration that made it.
        refresher.add_loader([&, list, gui](const session&) -> list_update {
            note(list + (QThread::currentThread() == gui ? " loaded on gui" : " loaded"));
            std::vector<std::string> rows = {list + " row"};  // what the query gave
            return
                [&, rows, gui] { note(rows.front() + (QThread::currentThread() == gui ? " shown on gui" : " shown")); };
        });
    }
    bool done = false;
    refresher.start(&context, {}, [&] { done = true; });
    // The GUI thread keeps handling events (the updates) while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    // Each list's update runs on the GUI thread before the next list is loaded.
    EXPECT_EQ(steps, (std::vector<std::string>{"staff loaded", "staff row shown on gui", "attendance loaded",
                                               "attendance row shown on gui"}));
}

TEST_F(refresh, WithoutLoadersARefreshDoesNothing) {
    bool done = false;
    // With no loaders, done is already called inside start, and no worker remains to wait for.
    refresher.start(&context, {}, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(wait_all_workers());
}

// A refresh started for a window that goes meanwhile shows nothing more and runs no
// further loader.
TEST_F(refresh, NothingMoreRunsOnceTheWindowIsGone) {
    std::atomic<int> loaded{0};
    std::atomic<bool> release{false};
    int shown = 0;
    for (int i = 0; i < 2; ++i)
        refresher.add_loader([&](const session&) -> list_update {
            ++loaded;
            // The first loader blocks here, so the window can be destroyed while that loader is
            // still running.
            while (!release)
                QThread::yieldCurrentThread();
            return [&] { ++shown; };
        });
    auto window = std::make_unique<QObject>();
    bool done = false;
    refresher.start(window.get(), {}, [&] { done = true; });
    QTRY_COMPARE_WITH_TIMEOUT(loaded.load(), 1, 10000);
    // The window goes before the loader returns, so its update arrives with no window to apply to.
    window.reset();
    release = true;
    EXPECT_TRUE(wait_all_workers());
    // Delivers any queued update, so a wrongly delivered one would raise shown.
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(done);
}

}  // namespace
