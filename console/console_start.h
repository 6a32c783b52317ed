#pragma once
// What the console's start does around the sign-in window: the version check and what
// follows a sign-in.

#include "main_window.h"
#include "ui/update_window.h"

#include <memory>

class login_window;

// The console's version check: its update window is the console's size.
version_check_state console_version_check();

// The first time the sign-in window reports a sign-in, opens the main window for the
// session that the sign-in hands over (the rest of its setup from `base`) and
// hides the sign-in window, which stays alive until the program ends.
void open_main_window_on_sign_in(login_window& login, std::unique_ptr<main_window>& workspace,
                                 main_window_setup base = {});
// The same, the status bar showing the version that the start's check has read into
// `version` by the time of the sign-in; `version` must outlive the sign-in window.
void open_main_window_on_sign_in(login_window& login, std::unique_ptr<main_window>& workspace,
                                 const version_record& version, main_window_setup base = {});
