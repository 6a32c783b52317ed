/*
 * Checks the name and old password through match_account, hashes the new password, and stores the
 * hash under the matched row's id in a transaction whose commit is confirmed;
 * password_change_message gives each outcome its GBK text.
 */
#include "signin/password_change.h"

#include "db/lost_commit.h"
#include "records/accounts.h"
#include "signin/account_lookup.h"
#include "signin/password_hash.h"
#include "text/encoding.h"

password_change_outcome change_account_password(db_connection* connection, const std::string& name,
                                                const std::string& old_password, const std::string& new_password) {
    account_match match = match_account(connection, name, old_password);
    // No answer from the server is failed, not wrong_credentials: an empty match then says nothing
    // about the password.
    if (!match.answered)
        return password_change_outcome::failed;
    // No row means zero matches or two or more; both are reported as wrong credentials.
    if (!match.row)
        return password_change_outcome::wrong_credentials;
    std::string hash = hash_password(new_password);
    // An empty hash is how hashing reports that libsodium could not start or lacked memory.
    if (hash.empty())
        return password_change_outcome::failed;
    const std::int64_t id = match.row->id;
    // Should the answer to the COMMIT be lost, the change is there when the new password
    // signs in.
    const auto new_password_works = [&]() -> std::optional<bool> {
        const std::optional<std::string> stored = account_stored_password(connection, id);
        return stored ? std::optional<bool>(password_matches(*stored, new_password)) : std::nullopt;
    };
    // Only committed counts as changed; every other transaction_end gives failed. The write is
    // keyed by id, so a second account with the same name is never touched.
    return db_transaction_confirmed(
               connection, [&] { return set_account_password_hash(connection, id, hash); }, new_password_works) ==
                   transaction_end::committed
               ? password_change_outcome::changed
               : password_change_outcome::failed;
}

std::string password_change_message(password_change_outcome outcome) {
    switch (outcome) {
    case password_change_outcome::changed:
        return "修改成功"_gbk;
    case password_change_outcome::failed:
        return "修改失败"_gbk;
    case password_change_outcome::wrong_credentials:
        break;
    }
    // wrong_credentials breaks out of the switch to reach this text, as would a value outside the
    // three named outcomes.
    return "请输入正确的旧用户名密码！"_gbk;
}
