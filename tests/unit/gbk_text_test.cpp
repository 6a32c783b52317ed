#include "text/gbk_text.h"

#include "text/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "埃" is B0 A3: its second byte equals the first byte of "，" (A3 AC).
const std::string ai = "\xB0\xA3";
// A character that starts with AC, so that "埃" + it holds the bytes A3 AC across a border.
const std::string ac_character = "\xAC\xA1";
// "誠" is D5 5C: its second byte is a backslash.
const std::string cheng = "\xD5\x5C";

struct find_case {
    const char* name;
    std::string text;
    std::string needle;
    std::size_t from;
    bool ignore_case;
    std::size_t expected;
};

TEST(GbkTextTest, FindStartsOnlyOnCharacterStarts) {
    const find_case cases[] = {
        {"ASCII", "abcabc", "bc", 0, false, 1},
        {"from skips earlier match", "abcabc", "bc", 2, false, 4},
        {"from at a match", "abcabc", "bc", 4, false, 4},
        {"not found", "abc", "x", 0, false, gbk_npos},
        {"empty needle", "abc", "", 0, false, gbk_npos},
        {"from past the end", "abc", "c", 3, false, gbk_npos},
        {"separator across two characters", ai + ac_character + "x", "\xA3\xAC", 0, false, gbk_npos},
        {"separator after such a character", ai + "\xA3\xAC", "\xA3\xAC", 0, false, 2},
        {"backslash as second byte", cheng + "\\", "\\", 0, false, 2},
        {"from on a second byte moves to the next character",
         "\xD6\xD0"
         "a",
         "a", 1, false, 2},
        {"from on a second byte never matches there", cheng + "\\", "\\", 1, false, 2},
        {"ignore case", "xABC", "bc", 0, true, 2},
        {"case matters by default", "xABC", "bc", 0, false, gbk_npos},
        {"second byte is not folded", "\x81\x41", "\x81\x61", 0, true, gbk_npos},
        {"letter-like second byte is not a letter", "\x81\x41", "a", 0, true, gbk_npos},
        {"two-byte needle", "a\xD6\xD0\xCE\xC4", "\xCE\xC4", 0, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbk_find(c.text, c.needle, c.from, c.ignore_case), c.expected);
    }
}

TEST(GbkTextTest, ReverseFindStartsOnlyOnCharacterStarts) {
    const find_case cases[] = {
        {"last match", "abab", "ab", gbk_npos, false, 2},
        {"match at or before from", "abab", "ab", 1, false, 0},
        {"from at a match", "abab", "ab", 2, false, 2},
        {"backslash as second byte", cheng + "\\", "\\", gbk_npos, false, 2},
        {"only a second byte", "\\" + cheng, "\\", gbk_npos, false, 0},
        {"separator across two characters", ai + ac_character, "\xA3\xAC", gbk_npos, false, gbk_npos},
        {"ignore case", "Abab", "AB", gbk_npos, true, 2},
        {"not found", "abc", "x", gbk_npos, false, gbk_npos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbk_rfind(c.text, c.needle, c.from, c.ignore_case), c.expected);
    }
}

TEST(GbkTextTest, EqualIgnoringCase) {
    EXPECT_TRUE(gbk_equal_ignore_case("User", "uSER"));
    EXPECT_TRUE(gbk_equal_ignore_case("部门"_gbk, "部门"_gbk));
    EXPECT_FALSE(gbk_equal_ignore_case("\x81\x41", "\x81\x61"));
    EXPECT_FALSE(gbk_equal_ignore_case("user", "users"));
}

struct split_case {
    const char* name;
    std::string text;
    std::string separator;
    std::vector<std::string> expected;
};

TEST(GbkTextTest, SplitText) {
    const split_case cases[] = {
        {"empty text", "", ",", {}},
        {"no separator", "abc", ",", {"abc"}},
        {"two pieces", "a,b", ",", {"a", "b"}},
        {"leading separator", ",a", ",", {"", "a"}},
        {"trailing separator", "a,b,", ",", {"a", "b"}},
        {"only a separator", ",", ",", {""}},
        {"empty middle pieces", "a,,b", ",", {"a", "", "b"}},
        {"two separators then an item", ",,a", ",", {"", "", "a"}},
        {"longer separator", "a--b--", "--", {"a", "b"}},
        {"empty separator", "a,b", "", {"a,b"}},
        {"separator never across characters",
         ai + ac_character +
             "\xA3\xAC"
             "x",
         "\xA3\xAC",
         {ai + ac_character, "x"}},
        {"backslash separator", cheng + "\\" + cheng, "\\", {cheng, cheng}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_text(c.text, c.separator), c.expected);
    }
}

TEST(GbkTextTest, Blanks) {
    EXPECT_EQ(blank_length_at(" a", 0), 1u);
    EXPECT_EQ(blank_length_at("\xA1\xA1"
                              "a",
                              0),
              2u);
    EXPECT_EQ(blank_length_at("\t", 0), 0u);
    EXPECT_EQ(blank_length_at("\xA1", 0), 0u);
    EXPECT_EQ(blank_length_at("a", 5), 0u);

    EXPECT_TRUE(is_blank_text(""));
    EXPECT_TRUE(is_blank_text(" \xA1\xA1 "));
    EXPECT_FALSE(is_blank_text(" \t"));
    EXPECT_FALSE(is_blank_text(" \xA1"));
}

TEST(GbkTextTest, TrimBlanks) {
    struct case_ {
        const char* name;
        std::string text;
        std::string expected;
    };
    const case_ cases[] = {
        {"ASCII spaces", "  a b  ", "a b"},
        {"full-width spaces",
         "\xA1\xA1"
         "a\xA1\xA1\xA1\xA1",
         "a"},
        {"mixed", " \xA1\xA1 a \xA1\xA1", "a"},
        {"tab, CR and LF stay", "\ta\r\n", "\ta\r\n"},
        {"only blanks", " \xA1\xA1 ", ""},
        {"empty", "", ""},
        {"A1 A1 across two characters stays", "\xB0\xA1\xA1\xB0", "\xB0\xA1\xA1\xB0"},
        {"trailing A1 after a character's A1", "\xB0\xA1\xA1", "\xB0\xA1\xA1"},
        {"full-width space after a character", "\xB0\xA1\xA1\xA1", "\xB0\xA1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trim_blanks(c.text), c.expected);
    }
}

TEST(GbkTextTest, SkipLeadingControlAndSpace) {
    EXPECT_EQ(skip_leading_control_and_space("\x01\t\r\n \x1F"
                                             "a b "),
              "a b ");
    EXPECT_EQ(skip_leading_control_and_space("\xA1\xA1"
                                             "a"),
              "\xA1\xA1"
              "a");
    EXPECT_EQ(skip_leading_control_and_space(" \x7F"), "\x7F");
    EXPECT_EQ(skip_leading_control_and_space("   "), "");
    EXPECT_EQ(skip_leading_control_and_space(std::string("\0a", 2)), std::string("\0a", 2));
}

}  // namespace
