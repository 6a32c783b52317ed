// Texts that differ in a character beyond U+FFFF (or in U+FFFD) are different texts in
// every comparison of a statement, and in the keys of the server's named locks; texts that
// the columns' collations held equal before still are. On the columns the tables have: a
// utf8mb4 varchar, the 3-byte utf8 of the earlier programs, a TEXT.

#include "cached_hash.h"
#include "db/comparison_key.h"
#include "db/query_helpers.h"
#include "db/sql_quote.h"
#include "db/text_condition.h"
#include "log_capture.h"
#include "records/accounts.h"
#include "records/attendance.h"
#include "signin/registration.h"
#include "test_database.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct column_kind {
    const char* title;
    const char* type;
    bool holds_four_bytes;  // characters beyond U+FFFF
};

const column_kind column_kinds[] = {
    {"utf8mb4", "varchar(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci NULL", true},
    {"3-byte utf8", "varchar(255) CHARACTER SET utf8 COLLATE utf8_general_ci NULL", false},
    {"utf8mb4 TEXT", "TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci NULL", true},
};

struct text_pair {
    const char* stored;  // UTF-8
    const char* typed;
    bool same;
};

// clang-format off
const text_pair text_pairs[] = {
    {"管😀理𠀀",       "管😎理𠀁",         false},
    {"管😀理𠀀",       "管😀理𠀀",         true},
    {"Bob",            "bob ",             true},
    {"ß",              "s",                true},   // as the collation always held
    {"É😀",            "e😀  ",            true},   // case, accents and trailing blanks as before
    {"a😀",            "a\uFFFD",          false},
    {"a\uFFFD",        "a😀",              false},
    {"a\uFFFD",        "A\uFFFD",          true},
    {"😀\uFFFD",       "\uFFFD😀",         false},
    {"𐐀",             "𐐨",               false},  // letters beyond U+FFFF keep their case
    {"o'😀\\",         "O'😀\\",           true},
};
// clang-format on

bool has_four_bytes(std::string_view utf8) {
    for (unsigned char byte : utf8)
        if (byte >= 0xF0)
            return true;
    return false;
}

// Whether a column of the kind can hold the text at all.
bool kind_holds(const column_kind& kind, std::string_view utf8) {
    return kind.holds_four_bytes || !has_four_bytes(utf8);
}

class text_condition_test : public ::testing::Test {
protected:
    db_connection* c() const { return db.connection(); }

    // Rows of `texts` whose `v` meets the condition; a statement the server refuses finds
    // none, as every look-up counts it.
    std::size_t rows_where(const std::string& condition) const {
        return count_rows(c(), "SELECT id FROM texts WHERE " + condition);
    }

    test_database db;
};

TEST_F(text_condition_test, pairs_compare_alike_in_conditions_and_comparison_keys) {
    for (const column_kind& kind : column_kinds) {
        SCOPED_TRACE(kind.title);
        db.execute("DROP TABLE IF EXISTS texts");
        db.execute(std::string("CREATE TABLE texts (id INT AUTO_INCREMENT PRIMARY KEY, v ") + kind.type +
                   ", KEY (v(100)))");
        for (const text_pair& pair : text_pairs) {
            if (!kind_holds(kind, pair.stored))
                continue;
            SCOPED_TRACE(std::string(pair.stored) + " / " + pair.typed);
            db.execute("DELETE FROM texts");
            db.execute("INSERT INTO texts (v) VALUES (" + sql_value_utf8(c(), pair.stored) + ")");
            const std::string typed = utf8_to_gbk(pair.typed);
            EXPECT_EQ(rows_where(sql_text_equals(c(), "v", " = ", typed)), pair.same ? 1u : 0u);
            const std::vector<std::string> listed = {"其他"_gbk, typed, "x\uFFFD"_gbk};
            EXPECT_EQ(rows_where(sql_text_in(c(), "v", listed)), pair.same ? 1u : 0u);

            const auto stored_key = db_comparison_key(c(), "texts", "v", utf8_to_gbk(pair.stored));
            const auto typed_key = db_comparison_key(c(), "texts", "v", typed);
            ASSERT_TRUE(stored_key && typed_key);
            EXPECT_EQ(*stored_key == *typed_key, pair.same);
        }
    }
}

// Each value of a list stands for itself: a row matches a value that its collation holds
// equal and that has the same characters beyond U+FFFF, not one value's letters with
// another value's emoji.
TEST_F(text_condition_test, a_list_matches_each_value_with_its_own_characters) {
    db.execute("CREATE TABLE texts (id INT AUTO_INCREMENT PRIMARY KEY, v varchar(255) NULL, KEY (v))");
    for (const char* stored : {"a😀", "a😎", "b😎", "b😀", "C", "c😀", "c\uFFFD"})
        db.execute("INSERT INTO texts (v) VALUES (" + sql_value_utf8(c(), stored) + ")");
    const std::vector<std::string> listed = {"A😀 ", "b😎", "c"};
    EXPECT_EQ(db.column("SELECT v FROM texts WHERE " + sql_text_in_utf8(c(), "v", listed) + " ORDER BY id"),
              (std::vector<std::string>{"a😀", "b😎", "C"}));
    // Without such characters in the list, the statement is the plain one.
    EXPECT_EQ(sql_text_in_utf8(c(), "v", std::vector<std::string>{"c", "d"}), "v IN ('c', 'd')");
    EXPECT_EQ(sql_text_equals(c(), "`YY号`", " = ", "1001"), "`YY号` = '1001'");
}

// The real look-ups over userer and kaoqinbiao, their columns made of each kind: the
// account look-up, the duplicate check of registration, the keys of the named locks.
TEST_F(text_condition_test, accounts_and_lock_keys_tell_the_pairs_apart) {
    // The number's keys hold no TEXT whole.
    db.execute("ALTER TABLE kaoqinbiao DROP KEY kaoqinbiao_member_day, DROP KEY kaoqinbiao_member_owner");
    for (const column_kind& kind : column_kinds) {
        SCOPED_TRACE(kind.title);
        const std::string type = kind.type;
        db.execute("DELETE FROM userer");
        db.execute("ALTER TABLE userer DROP KEY userer_user, MODIFY `user` " + type +
                   ", ADD KEY userer_user (`user`(100))");
        db.execute("ALTER TABLE kaoqinbiao MODIFY `YY号` " + type);
        for (const text_pair& pair : text_pairs) {
            if (!kind_holds(kind, pair.stored))
                continue;
            SCOPED_TRACE(std::string(pair.stored) + " / " + pair.typed);
            db.execute("DELETE FROM userer");
            const std::string stored = utf8_to_gbk(pair.stored), typed = utf8_to_gbk(pair.typed);
            ASSERT_TRUE(insert_account(c(), {stored, cached_hash("pw1"), "", "10001", "", "abcdefghij"}));

            // A table that cannot hold the typed text finds no account by it.
            const auto found = accounts_by_name(c(), login_column_kind::user, typed);
            EXPECT_EQ(found.value_or(std::vector<account_row>{}).size(), pair.same ? 1u : 0u);
            EXPECT_EQ(account_name_key(c(), stored).value() == account_name_key(c(), typed).value(), pair.same);
            EXPECT_EQ(attendance_yy_key(c(), stored).value() == attendance_yy_key(c(), typed).value(), pair.same);

            const registration_outcome registered = register_new_account(c(), {typed, "pw2", "pw2", "", "", ""});
            if (pair.same)
                EXPECT_EQ(registered, registration_outcome::already_exists);
            else if (kind_holds(kind, pair.typed))
                EXPECT_EQ(registered, registration_outcome::registered);
            else
                EXPECT_EQ(registered, registration_outcome::failed);  // the table cannot store the name
        }
    }
}

// A number column that an administrator made an integer has no comparison key: the reason
// is logged, the number is not.
TEST_F(text_condition_test, a_column_without_a_character_set_gives_no_key_and_says_why) {
    db.execute("ALTER TABLE kaoqinbiao MODIFY `YY号` BIGINT NULL");
    log_capture log;
    EXPECT_EQ(attendance_yy_key(c(), "73519"), std::nullopt);
    const std::vector<std::string> warnings = log.texts("staff.db");
    ASSERT_EQ(warnings.size(), 1u) << log.all();
    EXPECT_TRUE(holds(warnings[0], "not a text column")) << warnings[0];
    EXPECT_FALSE(holds(log.all(), "73519")) << log.all();

    db.execute("DROP TABLE kaoqinbiao");
    log.clear();
    EXPECT_EQ(attendance_yy_key(c(), "73519"), std::nullopt);
    EXPECT_EQ(log.texts("staff.db").size(), 1u) << log.all();
}

}  // namespace
