#pragma once
// How the member client starts: the shared sign-in window in the member client's size,
// and what follows a sign-in there (the profile window opens, the sign-in window goes).

#include "profile_entry_window.h"
#include "ui/login_window.h"
#include "ui/update_window.h"

#include <memory>

// 440 x 379 at 50,50; the registration page fills the nickname from the profile service.
// A sign-in runs log_in_member with `profile` and `base`, which must outlive the window.
// The version check is given separately (member_version_check).
login_window_setup member_login_window_setup(std::unique_ptr<profile_entry_window>& profile,
                                             profile_window_setup base = {});

// What follows a successful sign-in (the sign-in window has checked the account, marked it
// "在线" and remembered the sign-in): opens the profile window for the session into
// `profile` and destroys the sign-in window once control returns to the event loop. There
// is no second sign-in: when a profile window is open already, nothing happens.
void log_in_member(login_window& login, const session& signed_in, std::unique_ptr<profile_entry_window>& profile,
                   const profile_window_setup& base);

// The version check of the member client, whose update window is 432 x 65; hand it to the
// sign-in window with version_check_hook. It must outlive the sign-in window.
version_check_state member_version_check();
