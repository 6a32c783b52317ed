/*
 * Supplies the member client's sign-in window setup and its version check. After a sign-in,
 * log_in_member opens one profile window into the caller's pointer and retires the sign-in window.
 */
#include "member_start.h"

#include "net/profile_lookup.h"

login_window_setup member_login_window_setup(std::unique_ptr<profile_entry_window>& profile,
                                             profile_window_setup base) {
    login_window_setup setup;
    setup.position = {50, 50};
    setup.size = {440, 379};
    setup.look_up_nickname = [](const std::string& yy) { return look_up_nickname(yy); };
    // profile is captured by reference and base by copy, so the pointer must outlive every
    // sign-in.
    setup.after_sign_in = [&profile, base](login_window& login, const session& signed_in) {
        log_in_member(login, signed_in, profile, base);
    };
    return setup;
}

void log_in_member(login_window& login, const session& signed_in, std::unique_ptr<profile_entry_window>& profile,
                   const profile_window_setup& base) {
    // A second sign-in leaves the open profile window and the sign-in window as they are.
    if (profile)
        return;
    profile = std::make_unique<profile_entry_window>(signed_in, base);
    profile->show();
    // Not at once: the sign-in window's own handler is still on the stack.
    login.hide();
    login.deleteLater();
}

version_check_state member_version_check() {
    version_check_state state;
    state.setup.layout = member_update_window_layout();
    return state;
}
