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

bool password_matches(std::string_view stored, std::string_view gbk_password) {
    if (is_password_hash(stored)) {
        if (!sodium_ready() || stored.size() >= crypto_pwhash_STRBYTES)
            return false;
        std::string terminated(stored);
        return crypto_pwhash_str_verify(terminated.c_str(), gbk_password.data(), gbk_password.size()) == 0;
    }
    // A legacy row holds the password as text, stored in the database's UTF-8.
    std::string typed = gbk_to_utf8(gbk_password);
    return typed.size() == stored.size() && sodium_memcmp(typed.data(), stored.data(), typed.size()) == 0;
}
