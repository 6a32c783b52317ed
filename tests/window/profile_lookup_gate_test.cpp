// The gate between a window's YY look-up and the actions that store what it fills, over a
// bare window with a YY box and a look-up that answers when the test lets it: which
// look-ups go out (only those the window's trigger asks for), when an action runs, and
// that nothing leaves the window busy for good.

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
        gate.after_pending_look_up([this] { acted_.push_back(shown_.empty() ? std::string() : shown_.back()); });
    }
    bool idle() const { return window_.isEnabled() && running_worker_count() == 0; }

    QWidget window_;
    QLineEdit* yy_box_ = nullptr;
    slow_service service_;
    std::vector<std::string> shown_;
    std::vector<std::string> acted_;
};

// An action waits for the look-up of the number in the box that is on its way (the newest
// one asked), and asks nothing more; once the reply is shown it runs at once. The trigger
// asks again for a number whose reply is shown, never for one whose reply is on its way.
TEST_F(ProfileLookupGate, AnActionWaitsForTheLookUpOnItsWay) {
    auto gate = make_gate();
    yy_box_->setText("1");
    gate->look_up("1");
    act(*gate);
    gate->look_up("1");  // the same number again while it is on its way
    EXPECT_FALSE(window_.isEnabled());
    EXPECT_EQ(window_.cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(acted_.empty());
    yy_box_->setText("2");  // typed over, then the box is left: the trigger asks again
    gate->look_up("2");
    service_.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !acted_.empty() && idle(); }, patience_ms));
    EXPECT_EQ(shown_, std::vector<std::string>{"2: nick of 2"});
    EXPECT_EQ(acted_, std::vector<std::string>{"2: nick of 2"});
    EXPECT_EQ(service_.asks, 2);

    act(*gate);  // shown already: at once, nothing asked
    EXPECT_EQ(acted_.size(), 2u);
    EXPECT_EQ(service_.asks, 2);
    gate->look_up("2");  // the trigger again, the reply shown: the service may say more now
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_.size() == 2 && idle(); }, patience_ms));
    EXPECT_EQ(service_.asks, 3);
}

// An action never asks the service: with no look-up asked, with the reply shown for
// another number than the one now in the box, and with a look-up on its way for another
// number, it runs at once on what the boxes hold, and the window is never held.
TEST_F(ProfileLookupGate, AnActionNeverAsksItself) {
    auto gate = make_gate();
    yy_box_->setText("5");
    act(*gate);
    EXPECT_EQ(acted_, std::vector<std::string>{""});

    service_.open = true;
    gate->look_up("5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_.size() == 1 && idle(); }, patience_ms));
    yy_box_->setText("6");  // typed over, the box not left
    act(*gate);
    EXPECT_EQ(acted_.back(), "5: nick of 5");

    service_.open = false;
    gate->look_up("6");
    yy_box_->setText("7");
    act(*gate);
    EXPECT_TRUE(window_.isEnabled());
    EXPECT_EQ(acted_.back(), "5: nick of 5");
    service_.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(); }, patience_ms));
    EXPECT_EQ(acted_.size(), 3u);
    EXPECT_EQ(service_.asks, 2);   // "5" and "6", both by the trigger
    EXPECT_EQ(shown_.size(), 1u);  // the reply for "6" found "7" in the box
}

// A reply for a number that has left the box (a filling from elsewhere) is not shown; the
// action that waited for it runs on what the boxes hold, and the number counts as never
// asked.
TEST_F(ProfileLookupGate, AReplyForANumberNoLongerInTheBoxIsDropped) {
    auto gate = make_gate();
    yy_box_->setText("1");
    gate->look_up("1");
    act(*gate);
    yy_box_->setText("3");
    service_.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !acted_.empty() && idle(); }, patience_ms));
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(acted_, std::vector<std::string>{""});
    EXPECT_EQ(service_.asks, 1);

    yy_box_->setText("1");
    gate->look_up("1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown_.empty() && idle(); }, patience_ms));
    EXPECT_EQ(shown_, std::vector<std::string>{"1: nick of 1"});
}

// A look-up that breaks shows the reply of an unreachable service; a gate that goes away
// while an action waits gives the window back and runs nothing; the number the window
// opens with is not asked for.
TEST_F(ProfileLookupGate, NothingLeavesTheWindowBusyForGood) {
    auto gate = make_gate();
    service_.open = true;
    yy_box_->setText("boom");
    gate->look_up("boom");
    act(*gate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !acted_.empty() && idle(); }, patience_ms));
    EXPECT_EQ(acted_, std::vector<std::string>{"boom: failed"});

    service_.open = false;
    yy_box_->setText("4");
    gate->look_up("4");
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
    opened->look_up("");
    act(*opened);
    EXPECT_EQ(acted_.size(), 2u);
    EXPECT_EQ(service_.asks, 2);  // "boom" and "4"
}

}  // namespace
