#include "signin/registration.h"

#include "db/connection.h"
#include "db/lost_commit.h"
#include "db/server_lock.h"
#include "db/table_exists.h"
#include "platform/logging.h"
#include "platform/random_text.h"
#include "records/accounts.h"
#include "records/spare_staff_tables.h"
#include "records/staff_tables.h"
#include "signin/password_hash.h"
#include "text/encoding.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Enough draws that a free name turns up unless the database is broken.
constexpr int table_name_draws = 20;

// How long a registration waits for another registration of the same user name.
constexpr std::chrono::seconds registration_patience{10};

// True when no table of the database and no account's banquan has this name yet; none
// when the server could not be asked.
std::optional<bool> staff_table_name_is_free(db_connection* connection, const std::string& name) {
    const std::optional<bool> table = db_table_exists(connection, name);
    if (!table)
        return std::nullopt;
    const std::optional<bool> owned = staff_table_has_account(connection, name);
    if (!owned)
        return std::nullopt;
    return !*table && !*owned;
}

// The staff table that a registration stores its account with. Its lock is held until the
// account is stored or the table given back: meanwhile no other registration takes it, as
// a spare table or under a name drawn at the same time.
struct claimed_table {
    std::string name;
    std::unique_ptr<server_lock> lock;
    bool spare = false;  // left behind by an earlier registration: it is there already
};

enum class claim { taken, busy, unanswered };

// Takes the table's lock if no other registration holds it.
claim lock_table_name(db_connection* connection, const std::string& name, claimed_table& claimed) {
    server_lock::attempt attempt =
        server_lock::acquire(connection, "table", gbk_to_utf8(name), std::chrono::milliseconds(0));
    if (!attempt.lock)
        return attempt.why == server_lock::failure::busy ? claim::busy : claim::unanswered;
    claimed = {name, std::move(attempt.lock), false};
    return claim::taken;
}

// A table that an earlier registration left behind, when there is one; a table with no
// name when there is none, none when the server stopped answering.
std::optional<claimed_table> claim_spare_table(db_connection* connection) {
    const std::optional<std::vector<std::string>> unowned = unowned_staff_tables(connection);
    if (!unowned)
        return std::nullopt;
    for (const std::string& name : *unowned) {
        claimed_table claimed;
        const claim locked = lock_table_name(connection, name, claimed);
        if (locked == claim::busy)  // another registration is taking it
            continue;
        if (locked == claim::unanswered)
            return std::nullopt;
        const std::optional<bool> spare = staff_table_is_spare(connection, name);
        if (!spare)
            return std::nullopt;
        if (*spare) {
            claimed.spare = true;
            return claimed;
        }
    }
    return claimed_table{};
}

// A free name, claimed; a table with no name when none was found or the server stopped
// answering (no point in asking it twenty times more).
claimed_table draw_free_table(db_connection* connection, const table_name_source& draw_name) {
    for (int draw = 0; draw < table_name_draws; ++draw) {
        std::string name = draw_name();
        if (!has_staff_table_name_form(name))
            continue;
        claimed_table claimed;
        const claim locked = lock_table_name(connection, name, claimed);
        if (locked == claim::busy)
            continue;
        if (locked == claim::unanswered)
            return {};
        const std::optional<bool> free = staff_table_name_is_free(connection, name);
        if (!free)
            return {};
        if (*free)
            return claimed;
    }
    return {};
}

// Whether an account has the name as its user name or its YY number (sign-in tries both);
// none when the server could not be asked.
std::optional<bool> name_is_taken(db_connection* connection, const std::string& name) {
    for (login_column_kind column : {login_column_kind::user, login_column_kind::yy}) {
        const std::optional<std::size_t> count = count_accounts_named(connection, column, name);
        if (!count)
            return std::nullopt;
        if (*count > 0)
            return true;
    }
    return false;
}

// Registrations of one user name take this lock of the server, so that a second one finds
// the name taken instead of storing it twice. It is keyed by the server's comparison of
// user names: spellings that it holds equal share the lock.
std::unique_ptr<server_lock> lock_user_name(db_connection* connection, const std::string& user) {
    const std::optional<std::string> key = account_name_key(connection, user);
    if (!key)
        return nullptr;
    server_lock::attempt attempt = server_lock::acquire(connection, "register", *key, registration_patience);
    if (attempt.why == server_lock::failure::busy)
        qCWarning(log_signin, "registration failed: another registration of the name held its lock for %lld s",
                  static_cast<long long>(registration_patience.count()));
    return std::move(attempt.lock);
}

enum class write_answer { accepted, refused, unanswered };

// What became of a statement: the server refused it (it did not run), or no answer came
// (it may have run).
template <class Statement>
write_answer answer_to(db_connection* connection, Statement statement) {
    auto unit = db_lock(connection);
    if (statement())
        return write_answer::accepted;
    return db_last_failure(connection) == db_failure::unanswered ? write_answer::unanswered : write_answer::refused;
}

// A table that no account came to own goes again. Where the server will not drop it (the
// programs' database user may lack the right), it stays, empty and nobody's, and the next
// registration takes it. What became of it, for the log.
const char* give_back_table(db_connection* connection, const std::string& table) {
    switch (answer_to(connection, [&] { return db_execute(connection, drop_staff_table_statement(table)); })) {
    case write_answer::accepted:
        return "its staff table was dropped";
    case write_answer::refused:
        return "its staff table could not be dropped (the server refused) and is kept, empty, for the next "
               "registration";
    case write_answer::unanswered:
        break;
    }
    return "its staff table could not be dropped (no answer came) and stays, empty, for the next registration";
}

// The staff table first, the account row last: an account is never without its table. An
// account row that the server refused gives its table back.
write_answer store_account(db_connection* connection, const new_account& account, bool table_is_there) {
    if (!table_is_there) {
        const write_answer created = answer_to(
            connection, [&] { return db_execute(connection, create_staff_table_statement(account.staff_table)); });
        if (created == write_answer::refused)
            qCWarning(log_signin, "registration failed: the account's staff table was not made");
        if (created != write_answer::accepted)
            return created;
    }
    const write_answer inserted = answer_to(connection, [&] { return insert_account(connection, account); });
    if (inserted == write_answer::refused)
        qCWarning(log_signin, "registration failed: the account was not stored; %s",
                  give_back_table(connection, account.staff_table));
    return inserted;
}

// No answer came while the table or the account was being stored: either may be there. A
// new session looks, once the lost one has ended (nothing of it can be stored after the
// look): the account found stored with its table is registered. A table that no account
// came to own is given back, under its lock, unless another registration has taken it
// meanwhile.
registration_outcome look_after_lost_answer(db_connection* connection, std::uint64_t lost_session,
                                            const std::string& user, const std::string& table) {
    const std::optional<bool> stored =
        db_look_after_lost_commit(connection, lost_session, [&]() -> std::optional<bool> {
            const std::optional<std::vector<account_row>> accounts =
                accounts_by_name(connection, login_column_kind::user, user);
            if (!accounts)
                return std::nullopt;
            return std::any_of(accounts->begin(), accounts->end(),
                               [&](const account_row& account) { return account.staff_table == table; });
        });
    if (!stored) {
        qCWarning(log_signin, "registration failed: the server's answer was lost, and whether the account was "
                              "stored is not known");
        return registration_outcome::failed;
    }
    if (*stored)
        return registration_outcome::registered;
    claimed_table claimed;
    if (lock_table_name(connection, table, claimed) == claim::taken && staff_table_is_spare(connection, table) == true)
        qCWarning(log_signin, "registration failed: the server stopped answering before the account was stored; %s",
                  give_back_table(connection, table));
    else
        qCWarning(log_signin, "registration failed: the server stopped answering before the account was stored");
    return registration_outcome::failed;
}

}  // namespace

std::string random_staff_table_name() {
    return random_letters(10, 0);
}

registration_outcome register_new_account(db_connection* connection, const registration_form& form,
                                          const table_name_source& draw_name) {
    if (form.password != form.password_again)
        return registration_outcome::passwords_differ;
    if (form.user.empty())
        return registration_outcome::user_name_missing;
    if (form.password.empty())
        return registration_outcome::password_missing;
    const std::string hash = hash_password(form.password);
    if (hash.empty())
        return registration_outcome::failed;

    std::string table;
    std::uint64_t session = 0;
    {
        const std::unique_ptr<server_lock> lock = lock_user_name(connection, form.user);
        if (!lock)
            return registration_outcome::failed;
        // The lock holds the session: the writes below run on this one.
        session = db_session_id(connection);
        const std::optional<bool> taken = name_is_taken(connection, form.user);
        if (!taken)
            return registration_outcome::failed;
        if (*taken)
            return registration_outcome::already_exists;

        std::optional<claimed_table> claimed = claim_spare_table(connection);
        if (claimed && claimed->name.empty())
            *claimed = draw_free_table(connection, draw_name);
        if (!claimed || claimed->name.empty()) {
            qCWarning(log_signin, "registration failed: no free name found for the account's staff table");
            return registration_outcome::failed;
        }
        table = claimed->name;
        switch (store_account(connection, {form.user, hash, form.name, form.yy, form.channel, table}, claimed->spare)) {
        case write_answer::accepted:
            return registration_outcome::registered;
        case write_answer::refused:
            return registration_outcome::failed;
        case write_answer::unanswered:
            break;
        }
    }
    // The lock went with the lost session; giving it up above lets the connection open a
    // new one.
    return look_after_lost_answer(connection, session, form.user, table);
}

std::string registration_message(registration_outcome outcome) {
    switch (outcome) {
    case registration_outcome::registered:
        return "注册成功"_gbk;
    case registration_outcome::passwords_differ:
        return "两次密码不一样！"_gbk;
    case registration_outcome::user_name_missing:
        return "请输入用户名！"_gbk;
    case registration_outcome::password_missing:
        return "请输入密码！"_gbk;
    case registration_outcome::already_exists:
        return "已有这个用户"_gbk;
    case registration_outcome::failed:
        break;
    }
    return "注册失败"_gbk;
}
