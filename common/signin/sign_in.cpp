#include "signin/sign_in.h"

#include "platform/logging.h"
#include "signin/account_lookup.h"
#include "signin/password_hash.h"
#include "text/encoding.h"

namespace {

// Replaces a plain legacy password by its hash, unless the row changed meanwhile. The hash
// is the stored text's, not the typed one's: every spelling that opened the row still does.
void rehash_legacy_password(db_connection* connection, const account_row& row) {
    std::string hash = hash_of_plain_password(row.pass);
    if (hash.empty())
        return;
    replace_legacy_password(connection, row.id, row.pass, hash);
}

}  // namespace

sign_in_result sign_in(db_connection* connection, const std::string& name, const std::string& password) {
    sign_in_result result;
    account_match match = match_account(connection, name, password);
    if (!match.answered) {
        // Telling the user the password is wrong would send them looking for another.
        qCWarning(log_signin, "sign-in failed: the server did not answer the account look-up");
        result.outcome = sign_in_outcome::failed;
        return result;
    }
    if (!match.row)
        return result;
    const account_row& row = *match.row;
    if (row.status == "冻结"_gbk) {
        result.outcome = sign_in_outcome::frozen;
        return result;
    }
    if (!is_password_hash(row.pass))
        rehash_legacy_password(connection, row);
    if (!set_account_status(connection, row.id, "在线"_gbk)) {
        qCWarning(log_signin, "sign-in failed: the account could not be marked online");
        result.outcome = sign_in_outcome::failed;
        return result;
    }
    // Made outside the programs, an account may name no table: it signs in all the same,
    // with nothing of its own (see session.h).
    if (row.staff_table.empty())
        qCWarning(log_signin, "signed in an account that has no staff table: its lists stay empty, and what needs "
                              "the table fails");
    result.outcome = sign_in_outcome::signed_in;
    result.signed_in = {connection, {match.column, gbk_to_utf8(name), row.id}, row.staff_table};
    return result;
}

std::string sign_in_message(sign_in_outcome outcome) {
    switch (outcome) {
    case sign_in_outcome::signed_in:
        return {};
    case sign_in_outcome::frozen:
        return "账号密码已被冻结！"_gbk;
    case sign_in_outcome::failed:
        return "数据库连接失败！"_gbk;
    case sign_in_outcome::wrong_credentials:
        break;
    }
    return "请输入正确的用户名密码！"_gbk;
}
