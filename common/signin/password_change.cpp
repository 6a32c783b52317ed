#include "signin/password_change.h"

#include "signin/account_lookup.h"
#include "signin/password_hash.h"
#include "text/encoding.h"

password_change_outcome change_account_password(db_connection* connection, const std::string& name,
                                                const std::string& old_password, const std::string& new_password) {
    account_match match = match_account(connection, name, old_password);
    if (!match.row)
        return password_change_outcome::wrong_credentials;
    std::string hash = hash_password(new_password);
    if (hash.empty())
        return password_change_outcome::failed;
    return set_account_password_hash(connection, match.row->id, hash) ? password_change_outcome::changed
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
    return "请输入正确的旧用户名密码！"_gbk;
}
