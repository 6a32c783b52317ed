// Passwords with characters that GBK lacks: stored now as typed, and stored before (when
// each such character reached the password as "?") still matching as they did.

#include "signin/password_hash.h"

#include "cached_hash.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordForm, PasswordsBeyondGbkMatchAsTypedAndAsStoredBefore) {
    const std::string emoji = utf8_to_gbk("pw😀");
    const std::string other_emoji = utf8_to_gbk("pw🎉");
    const std::string question_mark = "pw?";
    const std::string hash_now = cached_hash(emoji);
    const std::string hash_before = cached_hash(question_mark);
    const struct {
        const char* name;
        std::string stored;
        std::string typed;
        bool matches;
    } cases[] = {
        {"hashed as typed", hash_now, emoji, true},
        {"hashed as typed, another emoji", hash_now, other_emoji, false},
        {"hashed as typed, its old form", hash_now, question_mark, false},
        {"hashed before", hash_before, emoji, true},
        {"hashed before, as it was typed then", hash_before, question_mark, true},
        // the old form of both: so it was before, and so it stays
        {"hashed before, another emoji", hash_before, other_emoji, true},
        {"hashed before, another password", hash_before, utf8_to_gbk("pw😀x"), false},
        {"plain before", "pw?", emoji, true},
        {"plain now", "pw😀", emoji, true},
        {"plain now, another emoji", "pw😀", other_emoji, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(password_matches(c.stored, c.typed), c.matches);
    }
}

}  // namespace
