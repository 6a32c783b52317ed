#include "text/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct known_character {
    const char* utf8;
    const char* gbk;
};

// Characters the programs write as marks and separators, with their GBK bytes.
const known_character known_characters[] = {
    {"中文", "\xD6\xD0\xCE\xC4"},
    {"　", "\xA1\xA1"},  // full-width space
    {"√", "\xA1\xCC"},
    {"×", "\xA1\xC1"},
    {"，", "\xA3\xAC"},
    {"誠", "\xD5\x5C"},  // second byte is a backslash
    {"乗", "\x81\x5C"},
    {"€", "\x80"},
    {"ABC 123", "ABC 123"},
};

TEST(EncodingTest, KnownCharactersConvertBothWays) {
    for (const auto& c : known_characters) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8_to_gbk(c.utf8), c.gbk);
        EXPECT_EQ(gbk_to_utf8(c.gbk), c.utf8);
    }
}

TEST(EncodingTest, GbkLiteralGivesGbkBytes) {
    EXPECT_EQ("信息："_gbk, utf8_to_gbk("信息："));
    EXPECT_EQ("√"_gbk, "\xA1\xCC");
    EXPECT_EQ(""_gbk, "");
}

TEST(EncodingTest, RoundTripKeepsEveryByte) {
    std::string gbk = "\xD5\x5C\\"
                      "a\"'\x80" +
                      std::string(1, '\0') + "\xA1\xA1z";
    EXPECT_EQ(utf8_to_gbk(gbk_to_utf8(gbk)), gbk);
    std::string utf8 = "部门，职位 √×　end";
    EXPECT_EQ(gbk_to_utf8(utf8_to_gbk(utf8)), utf8);
}

TEST(EncodingTest, LongTextConvertsWhole) {
    std::string utf8;
    for (int i = 0; i < 5000; ++i)
        utf8 += "考勤x";
    std::string gbk = utf8_to_gbk(utf8);
    EXPECT_EQ(gbk.size(), 5000u * 5);
    EXPECT_EQ(gbk_to_utf8(gbk), utf8);
}

TEST(EncodingTest, CharacterGbkLacksBecomesQuestionMark) {
    EXPECT_EQ(utf8_to_gbk("a😀b"), "a?b");  // outside the BMP: one "?"
    EXPECT_EQ(utf8_to_gbk("가☃æ"), "???");
    EXPECT_EQ(utf8_to_gbk("😀😀"), "??");
}

struct invalid_case {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(EncodingTest, InvalidUtf8BecomesQuestionMarkWithoutEatingNeighbours) {
    const invalid_case cases[] = {
        {"stray continuation byte", "a\x80z", "a?z"},
        {"lead byte before ASCII", "\xC3(", "?("},
        {"three-byte lead cut by ASCII",
         "\xE4\xB8"
         "AB",
         "?AB"},
        {"cut short at the end", "ok\xE4\xB8", "ok?"},
        {"byte never used in UTF-8", "\xFFx", "?x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_to_gbk(c.input), c.expected);
    }
}

TEST(EncodingTest, InvalidGbkBecomesQuestionMarkWithoutEatingNeighbours) {
    const invalid_case cases[] = {
        {"lead byte at the end", "ab\x81", "ab?"},
        {"lead byte before a space", "\x81 x", "? x"},
        {"byte never used in GBK",
         "a\xFF"
         "b",
         "a?b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbk_to_utf8(c.input), c.expected);
    }
}

TEST(EncodingTest, WideConversions) {
    EXPECT_EQ(multibyte_to_wide("中a"), u"中a");  // UTF-8 by default
    EXPECT_EQ(multibyte_to_wide("\xD6\xD0"
                                "a",
                                code_page_gbk),
              u"中a");
    EXPECT_EQ(wide_to_multibyte(u"中a"), "\xD6\xD0"
                                         "a");  // GBK by default
    EXPECT_EQ(wide_to_multibyte(u"中a", code_page_utf8), "中a");
    EXPECT_EQ(multibyte_to_wide(""), u"");
}

TEST(EncodingTest, LoneSurrogateBecomesQuestionMarkAndKeepsNextCharacter) {
    std::u16string lone_high = u"x";
    lone_high += static_cast<char16_t>(0xD83D);
    lone_high += u"A";
    EXPECT_EQ(wide_to_multibyte(lone_high), "x?A");
    EXPECT_EQ(wide_to_multibyte(lone_high, code_page_utf8), "x?A");
    std::u16string lone_low;
    lone_low += static_cast<char16_t>(0xDE00);
    lone_low += u"B";
    EXPECT_EQ(wide_to_multibyte(lone_low), "?B");
}

// Texts that end in the middle of a character, hold a NUL, or hold characters either code
// page lacks: what the conversion rules above must hold for.
const std::vector<std::string> awkward_texts = {
    "",
    "ABC 123",
    "中文",
    "a😀b",
    "가☃æ",
    "€",
    "\x80",
    "\xC3(",
    "\xE4\xB8"
    "AB",
    "ok\xE4\xB8",
    "\xE4",
    "\xF0\x9F\x98",
    "\xFFx",
    "\xED\xA0\x80",
    "\xF4\x90\x80\x80",
    "\xC0\x80",
    "ab\x81",
    "\x81 x",
    "a\xFF"
    "b",
    "\xD5\x5C\\",
    std::string("a\0中", 4),
    std::string("\xE4\0\xB8", 3),
    "\xA1",
    "\x81\x7F",
};

// GBK and UTF-8 convert straight into each other, yet give what the way through UTF-16
// gives, "?" for "?".
TEST(EncodingTest, DirectConversionsGiveWhatTheWayThroughUtf16Gives) {
    for (const std::string& text : awkward_texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(utf8_to_gbk(text), wide_to_multibyte(multibyte_to_wide(text, code_page_utf8), code_page_gbk));
        EXPECT_EQ(gbk_to_utf8(text), wide_to_multibyte(multibyte_to_wide(text, code_page_gbk), code_page_utf8));
    }
}

// Texts converted together come out as each converted alone: a character cut short at the
// end of one text never joins the next text's bytes.
TEST(EncodingTest, TextsConvertedTogetherComeOutAsEachAlone) {
    const auto each = [](const std::vector<std::string>& texts) {
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        std::vector<std::string> converted(texts.size(), "stale");
        utf8_to_gbk_each(views, converted);
        return converted;
    };
    std::vector<std::string> texts;
    for (const std::string& first : awkward_texts)  // each one followed by each one
        for (const std::string& second : awkward_texts) {
            texts.push_back(first);
            texts.push_back(second);
        }
    std::vector<std::string> expected;
    for (const std::string& text : texts)
        expected.push_back(utf8_to_gbk(text));
    EXPECT_EQ(each(texts), expected);

    EXPECT_EQ(each({"\xE4\xB8", "\xAD", "x\xF0\x9F", "\x98\x80"}), (std::vector<std::string>{"?", "?", "x?", "??"}));
    EXPECT_EQ(each({}), std::vector<std::string>{});
}

TEST(EncodingTest, ThreadsConvertIndependently) {
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                std::string utf8 = "员工" + std::to_string(t * 10000 + i) + "√";
                if (gbk_to_utf8(utf8_to_gbk(utf8)) != utf8)
                    ++failures[t];
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
