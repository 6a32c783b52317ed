#include "nicknames/nickname_updater.h"

#include "net/profile_lookup.h"
#include "nicknames/nickname_pass.h"
#include "platform/background.h"
#include "platform/logging.h"
#include "text/encoding.h"

#include <utility>
#include <vector>

namespace {

constexpr std::size_t list_count = 3;

// What one pass did: whether the worker may go on, and how many answers held a nickname
// that is not UTF-8 text.
struct pass_outcome {
    bool go_on = true;
    std::size_t not_text = 0;
};

// One pass over the copy of a list's rows: stores every changed nickname and posts it to
// the list.
pass_outcome walk_list(const session& signed_in, const std::vector<listed_nickname>& rows,
                       const QPointer<report_model>& list, bool attendance_rows) {
    pass_outcome outcome;
    for (const listed_member& member : members_of(rows)) {
        if (stop_requested()) {
            outcome.go_on = false;
            return outcome;
        }
        // Stored as the service sent it; compared and shown as the rows show texts. A
        // nickname that is not text counts as none: the rows keep theirs.
        const service_nickname sent = nickname_from_service(member.yy);
        if (sent.not_text)
            ++outcome.not_text;
        const std::string shown = utf8_to_gbk(sent.utf8);
        if (!nickname_changed(member, shown))
            continue;
        // A statement that failed leaves the rows as they are, so the next cycle tries again.
        if (!store_nickname(signed_in, member.yy, sent.utf8, attendance_rows))
            continue;
        post_to_gui(list, [list, yy = member.yy, shown] {
            if (list)
                show_nickname(*list, yy, shown);
        });
    }
    outcome.go_on = !stop_requested();
    return outcome;
}

}  // namespace

nickname_updater::nickname_updater(session signed_in, nickname_lists lists, nickname_updater_setup setup,
                                   QObject* parent)
    : QObject(parent), session_(std::move(signed_in)), lists_(std::move(lists)), setup_(std::move(setup)) {
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, [this] { run_pass(next_); });
    run_pass(0);
}

void nickname_updater::stop() {
    stopped_ = true;
    pause_.stop();
}

void nickname_updater::run_pass(std::size_t list) {
    if (stopped_)
        return;
    const QPointer<report_model>& model = list == 0 ? lists_.staff : list == 1 ? lists_.attendance : lists_.resigned;
    std::vector<listed_nickname> rows;
    if (model)
        rows = listed_nicknames(*model);
    if (list == 0)
        not_text_in_cycle_ = 0;
    run_in_background(
        this,
        [signed_in = session_, rows = std::move(rows), model, attendance_rows = list == 1] {
            return walk_list(signed_in, rows, model, attendance_rows);
        },
        [this, list](const pass_outcome& outcome) {
            not_text_in_cycle_ += outcome.not_text;
            pass_ended(list, outcome.go_on);
        });
}

void nickname_updater::pass_ended(std::size_t list, bool go_on) {
    if (!go_on || stopped_)
        return;
    if (list + 1 == list_count) {
        // Once a cycle, however many members it met so: the service answers the same each
        // time round.
        if (not_text_in_cycle_ > 0)
            qCWarning(log_console,
                      "nickname updater: %zu answers of the profile service held a nickname that is not UTF-8 text; "
                      "those members keep the nicknames they have",
                      not_text_in_cycle_);
        if (setup_.passes_done)
            setup_.passes_done();
    }
    const std::chrono::milliseconds pause = list == 0   ? setup_.after_staff
                                            : list == 1 ? setup_.after_attendance
                                                        : setup_.after_resigned;
    next_ = (list + 1) % list_count;
    pause_.start(pause);
}
