#include "signin/password_hash.h"

#include "platform/logging.h"
#include "text/encoding.h"

#include <sodium.h>

namespace {

// Put before the hash of a password that holds "?" and opens for itself alone. Some 100
// characters with the hash: the upgrade gives userer.pass room for 128.
constexpr std::string_view exact_mark = "$exact";

bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string argon2_hash(std::string_view gbk_password) {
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

bool is_argon2_hash(std::string_view stored) {
    return stored.starts_with("$argon2");
}

bool is_exact_hash(std::string_view stored) {
    return stored.starts_with(exact_mark) && is_argon2_hash(stored.substr(exact_mark.size()));
}

bool matches_exactly(std::string_view stored, std::string_view password) {
    if (is_argon2_hash(stored)) {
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

std::string hash_password(std::string_view gbk_password) {
    std::string hash = argon2_hash(gbk_password);
    // Without the mark, "a?b" would also open for "a😀b" (see password_matches). A text
    // without "?" is no GBK-only form of another: its plain hash opens for it alone.
    if (!hash.empty() && gbk_password.find('?') != std::string_view::npos)
        hash.insert(0, exact_mark);
    return hash;
}

std::string hash_of_plain_password(std::string_view stored_plain) {
    // The stored text itself, hashed without the mark: whatever matched it, as typed or
    // through its GBK-only form, matches the hash the same way.
    return argon2_hash(utf8_to_gbk(stored_plain));
}

bool is_password_hash(std::string_view stored) {
    return is_argon2_hash(stored) || is_exact_hash(stored);
}

bool password_matches(std::string_view stored, std::string_view gbk_password) {
    if (is_exact_hash(stored))
        return matches_exactly(stored.substr(exact_mark.size()), gbk_password);
    if (matches_exactly(stored, gbk_password))
        return true;
    // While the programs held GBK texts only, a character that GBK lacks reached the
    // password as "?": a password set then still signs in, typed as it was typed then.
    const std::string gbk_only = gbk_only_form(gbk_password);
    return gbk_only != gbk_password && matches_exactly(stored, gbk_only);
}
