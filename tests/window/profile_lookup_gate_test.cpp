// The gate between a window's YY look-up and the actions that store what it fills, over a
// bare window with a YY box and a look-up that answers when the test lets it: which
// look-ups go out, when an action runs, and that nothing leaves the window busy for good.

#include "test_patience.h"
#include "ui/profile_lookup_gate.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A service that answers "nick of <number>" once the test opens it, and counts the asks.
struct slow_service {
    std::atomic<bool> open{false};
    std::atomic<int> asks{0};
    std::string look_up(const std::string& yy) {
        ++asks;
        while (!open && !stop_requested())
            std::this_thread::sleep_for(1ms);
        if (yy == "boom")
            throw std::runtime_error("the look-up broke");
        return "nick of " + yy;
    }
};

class ProfileLookupGate : public ::testing::Test {
protected:
    void SetUp() override {
        window_.show();
        yy_box_ = new QLineEdit(&window_);
    }
    void TearDown() override {
        service_.open = true;
        EXPECT_TRUE(stop_all_workers());
    }

    std::unique_ptr<profile_lookup_gate<std::string>> make_gate(std::optional<std::string> shown_at_start = {}) {
        return std::make_unique<profile_lookup_gate<std::string>>(profile_lookup_gate_setup<std::string>{
            .window = &window_,
            .number_in_box = [this] { return yy_box_->text().toStdString(); },
            .look_up = [this](const std::string& yy) { return service_.look_up(yy); },
            .show = [this](const std::string& yy, const std::string& reply) { shown_.push_back(yy + ": " + reply); },
            .unreachable = "failed",
            .shown_at_start = std::move(shown_at_start)});
    }
    // Runs an action that records what the boxes showed when it ran.
    void act(profile_lookup_gate<std::string>& gate) {
        gate.when_known([this] { acted_.push_back(shown_.empty() ? std::string() : shown_.back()); });
    }
    bool idle() const { return window_.isEnabled() && running_worker_count() == 0; }

    QWidget window_;
    QLineEdit* yy_box_ = nullptr;
    slow_service service_;
    std::vector<std::string> shown_;
    std::vector<std::string> acted_;
};

// An action waits for the look-up on its way (asking nothing more), runs at once once the
// reply is shown, and waits for a new look-up when the box holds another number.
TEST_F(ProfileLookupGate, AnActionRunsOnceTheReplyForTheNumberInTheBoxIsShown) {
    auto gate = make_gate();
    yy_box_->setText("1");
    gate->look_up("1");
    act(*gate);
    gate->look_up("1");  // the same number again while it is on its way
    EXPECT_FALSE(window_.isEnabled());
    EXPECT_EQ(window_.cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(acted_.empty());
    service_.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !acted_.empty() && idle(); }, patience_ms));
    EXPECT_EQ(acted_, std::vector<std::string>{"1: nick of 1"});
    EXPECT_EQ(service_.asks, 1);

    act(*gate);  // shown already: at once, nothing asked
    EXPECT_EQ(acted_.size(), 2u);
    gate->look_up("1");
    EXPECT_EQ(service_.asks, 1);

    yy_box_->setText("2");  // typed over without leaving the box
    act(*gate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return acted_.size() == 3 && idle(); }, patience_ms));
    EXPECT_EQ(acted_.back(), "2: nick of 2");
    EXPECT_EQ(service_.asks, 2);
}

// A reply for a number that has left the box is not shown; the action that waited for it
// waits for the number now there.
TEST_F(ProfileLookupGate, AReplyForANumberNoLongerInTheBoxIsDropped) {
    auto gate = make_gate();
    yy_box_->setText("1");
    act(*gate);
    yy_box_->setText("3");  // as a filling from elsewhere may do
    service_.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !acted_.empty() && idle(); }, patience_ms));
    EXPECT_EQ(shown_, std::vector<std::string>{"3: nick of 3"});
    EXPECT_EQ(acted_, std::vector<std::string>{"3: nick of 3"});
}

// A look-up that breaks shows the reply of an unreachable service; a gate that goes away
// while an action waits gives the window back and runs nothing; a number the window opens
// with needs no look-up.
TEST_F(ProfileLookupGate, NothingLeavesTheWindowBusyForGood) {
    auto gate = make_gate();
    service_.open = true;
    yy_box_->setText("boom");
    act(*gate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !acted_.empty() && idle(); }, patience_ms));
    EXPECT_EQ(acted_, std::vector<std::string>{"boom: failed"});

    service_.open = false;
    yy_box_->setText("4");
    act(*gate);
    EXPECT_FALSE(window_.isEnabled());
    gate.reset();
    EXPECT_TRUE(window_.isEnabled());
    service_.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(); }, patience_ms));
    QTest::qWait(20);
    EXPECT_EQ(acted_.size(), 1u);

    auto opened = make_gate(std::string());
    yy_box_->clear();
    act(*opened);
    EXPECT_EQ(acted_.size(), 2u);
    EXPECT_EQ(service_.asks, 2);  // "boom" and "4"
}

}  // namespace
