/*
 * Runs a list_command as busy work. The worker side runs the command and, only on success, its
 * reload loader, and carries both results in command_result. The GUI side then either reports the
 * failure or runs after_success, the reload's update and the done message, in that order.
 */
#include "staff/command_outcome.h"

#include "ui/busy_work.h"
#include "ui/message_box.h"

#include <utility>

namespace {

struct command_result {
    bool succeeded = false;
    list_update show;
};

}  // namespace

void start_list_command(QWidget* owner, const session& signed_in, list_command command) {
    start_busy_work(
        owner,
        [signed_in, run = std::move(command.run), reload = std::move(command.reload)] {
            command_result result;
            result.succeeded = run(signed_in);
            if (result.succeeded && reload)
                result.show = reload(signed_in);
            return result;
        },
        [owner, after_success = std::move(command.after_success), done = std::move(command.done),
         failed = std::move(command.failed)](command_result result) {
            if (!result.succeeded) {
                if (!failed.empty())
                    show_message(failed, {}, message_buttons::ok, owner);
                return;
            }
            if (after_success)
                after_success();
            if (result.show)
                result.show();
            if (!done.empty())
                show_message(done, {}, message_buttons::ok, owner);
        });
}
