#include "nicknames/nickname_updater.h"

#include "net/profile_lookup.h"
#include "nicknames/nickname_pass.h"
#include "text/encoding.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

// The list's numbers and nicknames, read on the GUI thread; none once the worker is asked
// to stop.
std::optional<std::vector<listed_nickname>> rows_of(const QPointer<report_model>& list) {
    std::vector<listed_nickname> rows;
    if (!try_run_on_gui_thread([&] {
            if (list)
                rows = listed_nicknames(*list);
        }))
        return std::nullopt;
    return rows;
}

void run_pass(const session& signed_in, const QPointer<report_model>& list, bool attendance_rows) {
    std::optional<std::vector<listed_nickname>> rows = rows_of(list);
    if (!rows)
        return;
    for (const listed_member& member : members_of(*rows)) {
        if (stop_requested())
            return;
        // Stored as the service sent it; compared and shown as the rows show texts.
        const std::string sent = nickname_from_service(member.yy);
        const std::string shown = utf8_to_gbk(sent);
        if (!nickname_changed(member, shown))
            continue;
        // A statement that failed leaves the rows as they are, so the next cycle tries again.
        if (!store_nickname(signed_in, member.yy, sent, attendance_rows))
            continue;
        try_run_on_gui_thread([&] {
            if (list)
                show_nickname(*list, member.yy, shown);
        });
    }
}

}  // namespace

worker_ptr start_nickname_updater(session signed_in, nickname_lists lists, nickname_updater_setup setup) {
    return start_worker([signed_in = std::move(signed_in), lists = std::move(lists), setup = std::move(setup)] {
        for (;;) {
            run_pass(signed_in, lists.personnel, false);
            if (!wait_or_stop(setup.after_personnel))
                return;
            run_pass(signed_in, lists.attendance, true);
            if (!wait_or_stop(setup.after_attendance))
                return;
            run_pass(signed_in, lists.resigned, false);
            if (setup.passes_done)
                setup.passes_done();
            if (!wait_or_stop(setup.after_resigned))
                return;
        }
    });
}
