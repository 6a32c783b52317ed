/*
 * Tests the GBK text helpers: character length, forward and reverse search, case-insensitive
 * comparison, splitting, blank detection and trimming. Cases build GBK bytes where a searched pair
 * straddles a character border, or a trail byte equals an ASCII byte such as a backslash or digit,
 * and expect that the helpers step whole characters so such bytes never match. Four-byte GB18030
 * forms are checked the same way, and one test converts a wide sample of code points and counts
 * the steps over them.
 */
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
// Characters that GBK lacks take GB18030's four-byte form, whose second and fourth bytes
// are digits: "😀" is 94 39 FC 36, "𠀀" 95 32 82 36, "™" 81 36 BE 34.
const std::string grin = "\x94\x39\xFC\x36";
const std::string ext_b = "\x95\x32\x82\x36";
const std::string trade_mark = "\x81\x36\xBE\x34";

// One search case: the byte offset where searching starts, whether ASCII letters fold case, and
// the offset expected of the match, or gbk_npos when none is found; the reverse test reads from as
// the last start allowed.
struct find_case {
    const char* name;
    std::string text;
    std::string needle;
    std::size_t from;
    bool ignore_case;
    std::size_t expected;
};

// A match counts only where a character begins: in "from on a second byte" from is 1, inside D6
// D0, so the search resumes at byte 2, where "a" sits. An empty needle or a from at the end gives
// gbk_npos.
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

// Bytes of the character at position. A four-byte form needs lead, digit, lead, digit; when the
// third or fourth byte breaks that, only two bytes are taken, as "81 30 81 41" gives 2. A lead
// byte with nothing after it counts 1, and 0x80 stands alone.
TEST(GbkTextTest, CharacterLengths) {
    const struct {
        const char* name;
        std::string text;
        std::size_t position;
        std::size_t expected;
    } cases[] = {
        {"ASCII", "a", 0, 1},
        {"GBK's euro sign stands alone",
         "\x80"
         "a",
         0, 1},
        {"two bytes", "\xD6\xD0", 0, 2},
        {"backslash as second byte", cheng, 0, 2},
        {"four bytes", grin, 0, 4},
        {"four bytes of Extension B", ext_b + "x", 0, 4},
        {"four bytes after ASCII", "a" + trade_mark, 1, 4},
        {"four bytes of a private-use character, a code no standard character has", "\x84\x31\xA5\x30", 0, 4},
        {"four-byte form cut short after three bytes", "\x81\x30\x81", 0, 2},
        {"four-byte form cut short after two bytes", "\x81\x30", 0, 2},
        {"third byte not a lead byte", "\x81\x30\x30\x30", 0, 2},
        {"fourth byte not a digit", "\x81\x30\x81\x41", 0, 2},
        {"0xFF leads no four-byte form", "\xFF\x30\x81\x30", 0, 2},
        {"a lead byte at the end", "a\x81", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbk_char_length(c.text, c.position), c.expected);
    }
}

// Every character the programs can hold is stepped over whole: as many characters as the
// UTF-8 text has code points, whatever their form.
TEST(GbkTextTest, EveryCharacterIsSteppedOverWhole) {
    std::string utf8;
    std::size_t code_points = 0;
    // Encodes one code point as UTF-8 by hand and counts it: U+00E9 is below 0x800, so it becomes
    // 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
    auto add = [&](char32_t c) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | c >> 6);
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | c >> 12);
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | c >> 18);
            utf8 += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
        ++code_points;
    };
    // Every plane, private use left out (GB18030 has no code for a few of its points).
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x30000 ? 1 : 97))
        if ((c < 0xD800 || c > 0xDFFF) && (c < 0xE000 || c > 0xF8FF) && c < 0xF0000)
            add(c);
    // The sample holds every code point below U+30000, then every 97th, without surrogates,
    // private use or planes 15 and 16, so the text mixes one-, two- and four-byte GBK forms.
    const std::string text = utf8_to_gbk(utf8);
    std::size_t characters = 0;
    // Steps by each character's length from the start, so one wrong length lands inside a
    // character and throws off the count of everything after it.
    for (std::size_t at = 0; at < text.size(); at += gbk_char_length(text, at))
        ++characters;
    // Equal counts mean no character was split or joined; the round trip then shows the bytes
    // still decode to the same text.
    EXPECT_EQ(characters, code_points);
    EXPECT_TRUE(gbk_to_utf8(text) == utf8) << "the round trip changed the text";
}

// A search never matches inside a four-byte character: its digits are not digits, and the
// bytes of two characters never form a third.
TEST(GbkTextTest, FindStepsOverFourByteCharactersWhole) {
    // In grin + "9" the byte 39 inside grin is stepped over and the free "9" at offset 4 matches;
    // grin alone holds no match for its own digit 36.
    const find_case cases[] = {
        {"a digit inside", grin + "9", "9", 0, false, 4},
        {"the last digit inside", grin, "6", 0, false, gbk_npos},
        {"a digit and what follows", grin + "x6x", "6x", 0, false, 5},
        {"a two-byte needle across the middle", grin + "\x39\xFC", "\x39\xFC", 0, false, 4},
        {"the last two bytes of one are no character", grin + "\xFC\x36", "\xFC\x36", 0, false, 4},
        {"from inside moves to the next character", grin + "9", "9", 1, false, 4},
        {"the character itself", "a" + ext_b + grin, grin, 0, false, 5},
        {"after GBK characters", "\xD6\xD0" + trade_mark + "\xA3\xAC", "\xA3\xAC", 0, false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbk_find(c.text, c.needle, c.from, c.ignore_case), c.expected);
    }
    // With no from given, the reverse search starts at the end; the only "9" outside a four-byte
    // character is at offset 4.
    EXPECT_EQ(gbk_rfind(grin + "9" + grin, "9"), 4u);
    EXPECT_EQ(gbk_rfind(grin, "6"), gbk_npos);
}

TEST(GbkTextTest, ReverseFindStartsOnlyOnCharacterStarts) {
    // From is the last offset a match may start at: in "abab" with from 1 the match at 2 is left
    // out, giving 0.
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
    // Only ASCII letters fold, and only where a character begins: 41 and 61 as second bytes after
    // lead 81 stay distinct.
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
    // A trailing separator adds no empty last piece, while a leading or doubled one does, so ","
    // alone gives one empty piece. An empty separator leaves the text whole, and an empty text
    // gives no pieces.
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
        {"four-byte characters in the pieces", grin + "\xA3\xAC" + ext_b + "\xA3\xAC", "\xA3\xAC", {grin, ext_b}},
        {"a digit separator never inside a character", grin + "6" + trade_mark, "6", {grin, trade_mark}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_text(c.text, c.separator), c.expected);
    }
}

TEST(GbkTextTest, Blanks) {
    // Blanks are the ASCII space (one byte) and the full-width space A1 A1 (two); a tab, a lone A1
    // or a position past the end gives 0. is_blank_text holds only for text made wholly of these,
    // empty text included.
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
    // Trimming reads characters from the start, so A1 A1 made of two characters' bytes is no
    // blank: in B0 A1 A1 A1, B0 A1 is one character and the A1 A1 after it is a full-width space
    // that goes, leaving B0 A1.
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
        {"four-byte characters inside blanks", "\xA1\xA1" + grin + " " + ext_b + " \xA1\xA1", grin + " " + ext_b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trim_blanks(c.text), c.expected);
    }
}

TEST(GbkTextTest, SkipLeadingControlAndSpace) {
    // Bytes 0x01 through 0x20 are skipped from the front; NUL, 0x7F and the full-width space stop
    // the skipping, and a text of only spaces becomes empty.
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
