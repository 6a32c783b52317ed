/*
 * Holds at most one process-wide signed-in account behind a mutex: set replaces it, clear empties
 * it, and each reader copies what it needs under the lock, giving empty text, id 0 or a default
 * account when nobody is signed in.
 */
#include "signin/signed_in_account.h"

#include <mutex>
#include <optional>

namespace {

std::mutex account_mutex;
std::optional<signed_in_account> account;

}  // namespace

// Any column other than yy reads as "user", so login_column gives "user", "YY" or empty text.
std::string_view login_column_name(login_column_kind column) {
    return column == login_column_kind::yy ? "YY" : "user";
}

void set_signed_in_account(const signed_in_account& signed_in) {
    std::lock_guard lock(account_mutex);
    account = signed_in;
}

void clear_signed_in_account() {
    std::lock_guard lock(account_mutex);
    account.reset();
}

bool is_signed_in() {
    std::lock_guard lock(account_mutex);
    return account.has_value();
}

signed_in_account current_signed_in_account() {
    std::lock_guard lock(account_mutex);
    return account.value_or(signed_in_account{});
}

std::string login_column() {
    std::lock_guard lock(account_mutex);
    return account ? std::string(login_column_name(account->column)) : std::string();
}

std::string login_name() {
    std::lock_guard lock(account_mutex);
    return account ? account->name_utf8 : std::string();
}

std::int64_t signed_in_account_id() {
    std::lock_guard lock(account_mutex);
    return account ? account->id : 0;
}
