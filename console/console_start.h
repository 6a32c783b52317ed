#pragma once
// What follows a sign-in in the console.

#include "main_window.h"

#include <memory>

class login_window;

// The first time the sign-in window reports a sign-in, opens the main window for the
// session that the sign-in hands over (the rest of its setup from `base`) and
// hides the sign-in window, which stays alive until the program ends.
void open_main_window_on_sign_in(login_window& login, std::unique_ptr<main_window>& workspace,
                                 main_window_setup base = {});
