#pragma once
// The look-up of a window's YY number box, and the actions that store what it fills. The
// look-up runs off the GUI thread, so the window goes on painting; only the window's own
// trigger starts it (a button, leaving the box, the box's edit event), each time it fires,
// so a look-up that failed is tried again by leaving the box once more. An action that
// stores the boxes (a registration, a saved record) must not read them while the reply
// for the number in the box is still on its way, or a quick click would store what the
// reply was about to replace. So the gate knows which number was asked last and whether
// its reply came: an action given to it runs at once unless a look-up of the number now
// in the box is on its way, and then once that reply is shown, with the window held busy
// (disabled, a wait cursor, still painting) meanwhile, which the request's own time-outs
// bound. An action never asks the service itself: what the boxes hold when nothing is on
// its way (a nickname typed by hand, after the reply or after a failed look-up, or with
// no look-up at all) is what it stores. A reply for a number no longer in the box is
// dropped.
//
// Everything here runs on the GUI thread; the look-up function alone runs on a pool
// thread, and must be safe there.

#include "platform/background.h"
#include "ui/busy_work.h"

#include <QObject>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

template <class Reply>
struct profile_lookup_gate_setup {
    // Held busy while an action waits.
    QWidget* window = nullptr;
    // The text of the YY number box now (GBK).
    std::function<std::string()> number_in_box;
    // The service's reply for a number (GBK in). Runs off the GUI thread. Empty: there is
    // no look-up, and actions run at once.
    std::function<Reply(const std::string& yy)> look_up;
    // Puts the reply for `yy` into the boxes (GUI thread).
    std::function<void(const std::string& yy, const Reply& reply)> show;
    // What is shown when the look-up ended by an exception: the reply of a service that
    // cannot be reached.
    Reply unreachable{};
    // The number whose boxes the window opens with, as if its reply were shown (the
    // registration page's empty YY box and its "自动获取"): the trigger does not ask for it
    // until another number was asked. None: the trigger's first number is always asked.
    std::optional<std::string> shown_at_start{};
};

template <class Reply>
class profile_lookup_gate {
public:
    explicit profile_lookup_gate(profile_lookup_gate_setup<Reply> setup)
        : setup_(std::move(setup)), asked_(setup_.shown_at_start) {}
    profile_lookup_gate(const profile_lookup_gate&) = delete;
    profile_lookup_gate& operator=(const profile_lookup_gate&) = delete;

    // Asks for `yy`, also when its reply is shown already: the service may say something
    // new, and a look-up that failed is tried again. Not while its reply is on its way (that
    // reply will do), nor for the number the window opens with until another was asked.
    void look_up(const std::string& yy) {
        if (asked_ == yy && (on_its_way_ || !started_))
            return;
        start(yy);
    }

    // Runs `action` now, or, while a look-up of the number now in the YY box is on its
    // way, once its reply is shown. Asks nothing itself.
    void after_pending_look_up(std::function<void()> action) {
        if (!on_its_way_ || asked_ != setup_.number_in_box()) {
            action();
            return;
        }
        waiting_.push_back({std::move(action), hold_busy(setup_.window)});
    }

private:
    struct waiting_action {
        std::function<void()> action;
        busy_hold busy;
    };

    void start(const std::string& yy) {
        if (!setup_.look_up)
            return;
        asked_ = yy;
        on_its_way_ = true;
        started_ = true;
        const std::uint64_t ask = ++asks_;
        run_in_background(
            context_.get(),
            [look_up = setup_.look_up, yy]() -> std::optional<Reply> {
                try {
                    return look_up(yy);
                } catch (...) {
                    // An action may wait for this reply: it must come, if only as a failure.
                    report_escaped_exception();
                    return std::nullopt;
                }
            },
            [this, ask, yy](std::optional<Reply> reply) { arrived(ask, yy, reply ? *reply : setup_.unreachable); });
    }

    void arrived(std::uint64_t ask, const std::string& yy, const Reply& reply) {
        if (ask != asks_)
            return;  // a look-up asked after it is on its way; its reply settles the actions
        on_its_way_ = false;
        if (setup_.number_in_box() == yy) {
            setup_.show(yy, reply);
        } else {
            // The box holds another number now: the reply belongs to no one, and the boxes
            // show no reply at all.
            asked_.reset();
        }
        // Nothing is on its way any more: whatever waited stores what the boxes hold.
        std::vector<waiting_action> ready = std::move(waiting_);
        waiting_.clear();
        // The window is given back first: an action may show a message box over it.
        for (waiting_action& waiting : ready)
            waiting.busy.reset();
        for (waiting_action& waiting : ready)
            waiting.action();
    }

    profile_lookup_gate_setup<Reply> setup_;
    // The replies' context: gone with the gate, and a reply then finds no one.
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
    // The number asked last, whose reply the boxes show or will show.
    std::optional<std::string> asked_;
    bool on_its_way_ = false;
    bool started_ = false;  // some look-up was asked
    std::uint64_t asks_ = 0;
    std::vector<waiting_action> waiting_;
};
