#pragma once
// How a list command that changes records runs and ends: off the GUI thread, with the main
// window busy (disabled, a wait cursor, still painting); on success the lists it names are
// read in the same worker and shown before the message; on failure the failure is said and
// nothing reloads.

#include "refresh.h"
#include "signin/session.h"

#include <functional>
#include <string>

class QWidget;

struct list_command {
    // Off the GUI thread, on the values captured when the command started; true when it
    // succeeded.
    std::function<bool(const session&)> run;
    list_loader reload;  // after a success, in the same worker; none: nothing read
    // On the GUI thread after a success, before the rows read are shown.
    std::function<void()> after_success;
    std::string done;    // said after a success (GBK); empty: nothing said
    std::string failed;  // said after a failure (GBK); empty: nothing said
};

// Starts the command and returns at once; `owner` is the window held busy, which also owns
// the message boxes. Nothing of it runs on once `owner` is gone.
void start_list_command(QWidget* owner, const session& signed_in, list_command command);
