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
    // What the programs stored for "pw😀" while they knew GBK alone, and for a plain row of
    // the earlier programs once it was hashed: the hash of "pw?" as such.
    const std::string hash_before = hash_of_plain_password(question_mark);
    // "pw?" set as a new password now.
    const std::string question_mark_now = cached_hash(question_mark);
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
        {"question mark set now", question_mark_now, question_mark, true},
        {"question mark set now, an emoji in its place", question_mark_now, emoji, false},
        {"question mark set now, another password", question_mark_now, "pw!", false},
        {"plain before", "pw?", emoji, true},
        {"plain now", "pw😀", emoji, true},
        {"plain now, another emoji", "pw😀", other_emoji, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(password_matches(c.stored, c.typed), c.matches);
    }
}

// What a hash takes of userer.pass: the upgrade leaves the column room for 128 characters.
TEST(PasswordForm, EveryStoredFormFitsThePasswordColumn) {
    for (const std::string& password : {std::string("pw"), std::string("pw?"), utf8_to_gbk("密码?😀")}) {
        EXPECT_LE(cached_hash(password).size(), 127u) << cached_hash(password);
        EXPECT_LE(hash_of_plain_password(gbk_to_utf8(password)).size(), 127u);
    }
}

}  // namespace
