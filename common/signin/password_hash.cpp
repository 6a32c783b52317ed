#include "signin/password_hash.h"

#include "platform/logging.h"
#include "text/encoding.h"

#include <sodium.h>

namespace {

bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

std::string hash_password(std::string_view gbk_password) {
    if (!sodium_ready()) {
        qCWarning(log_signin, "no password hash: libsodium could not be initialised");
        return {};
    }
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, gbk_password.data(), gbk_password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        qCWarning(log_signin, "no password hash: not enough memory for it");
        return {};
    }
    return hash;
}

bool is_password_hash(std::string_view stored) {
    return stored.starts_with("$argon2");
}

namespace {

bool matches_exactly(std::string_view stored, std::string_view password) {
    if (is_password_hash(stored)) {
        if (!sodium_ready() || stored.size() >= crypto_pwhash_STRBYTES)
            return false;
        std::string terminated(stored);
        return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
    }
    // A legacy row holds the password as text, stored in the database's UTF-8.
    std::string typed = gbk_to_utf8(password);
    return typed.size() == stored.size() && sodium_memcmp(typed.data(), stored.data(), typed.size()) == 0;
}

}  // namespace

bool password_matches(std::string_view stored, std::string_view gbk_password) {
    if (matches_exactly(stored, gbk_password))
        return true;
    // While the programs held GBK texts only, a character that GBK lacks reached the
    // password as "?": a password set then still signs in, typed as it was typed then.
    const std::string gbk_only = gbk_only_form(gbk_password);
    return gbk_only != gbk_password && matches_exactly(stored, gbk_only);
}
