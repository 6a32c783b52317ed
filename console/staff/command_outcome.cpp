#include "staff/command_outcome.h"

#include "staff/staff_lists.h"
#include "ui/message_box.h"

void end_list_command(bool succeeded, staff_lists& lists, const std::function<void()>& reload,
                      const std::string& done, const std::string& failed, QWidget* owner) {
    if (!succeeded) {
        show_message(failed, {}, message_buttons::ok, owner);
        return;
    }
    lists.lists_changed();
    reload();
    show_message(done, {}, message_buttons::ok, owner);
}
