#include "text/encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct known_character {
    const char* utf8;
    const char* gbk;
};

// Characters the programs write as marks and separators, with their GBK bytes, and
// characters that GBK lacks, in GB18030's form.
const known_character known_characters[] = {
    {"中文", "\xD6\xD0\xCE\xC4"},
    {"　", "\xA1\xA1"},  // full-width space
    {"√", "\xA1\xCC"},
    {"×", "\xA1\xC1"},
    {"，", "\xA3\xAC"},
    {"誠", "\xD5\x5C"},  // second byte is a backslash
    {"乗", "\x81\x5C"},
    {"€", "\x80"},  // GBK's one single-byte character keeps its byte
    {"ABC 123", "ABC 123"},
    {"😀", "\x94\x39\xFC\x36"},
    {"表情😀𠀀尾", "\xB1\xED\xC7\xE9\x94\x39\xFC\x36\x95\x32\x82\x36\xCE\xB2"},
    {"서울 강남", "\x83\x31\xF3\x39\x83\x33\x87\x35 \x82\x37\xD1\x36\x82\x38\xC8\x37"},
    {"Ñ™", "\x81\x30\x88\x35\x81\x36\xBE\x34"},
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

// Whatever GBK holds keeps its GBK bytes, so texts, settings and password bytes written
// while the programs held GBK read and compare as they did: every character of the Basic
// Multilingual Plane is converted as GBK converts it, wherever GBK converts it at all.
TEST(EncodingTest, EveryCharacterGbkHasKeepsItsGbkBytes) {
    iconv_t gbk_only = iconv_open("CP936", "UTF-16LE");
    ASSERT_NE(gbk_only, reinterpret_cast<iconv_t>(-1));
    int compared = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        char16_t unit = static_cast<char16_t>(c);
        char* in = reinterpret_cast<char*>(&unit);
        std::size_t in_left = 2;
        char bytes[8];
        char* out = bytes;
        std::size_t out_left = sizeof bytes;
        iconv(gbk_only, nullptr, nullptr, nullptr, nullptr);
        if (iconv(gbk_only, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1))
            continue;
        const std::string gbk(bytes, out);
        const std::u16string wide(1, unit);
        ASSERT_EQ(wide_to_multibyte(wide), gbk) << "U+" << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(multibyte_to_wide(gbk, code_page_gbk), wide) << "U+" << std::hex << static_cast<unsigned>(c);
        ++compared;
    }
    iconv_close(gbk_only);
    EXPECT_GT(compared, 21000);
    // GB18030's own code for the euro sign reads as the euro sign too.
    EXPECT_EQ(gbk_to_utf8("\xA2\xE3"), "€");
}

TEST(EncodingTest, CharactersGbkLacksAreKept) {
    // A flag: the black flag, then tag characters U+E0067 U+E0062 U+E0073 U+E0063 U+E0074
    // U+E007F, which GBK's converter would drop without a word.
    std::string flag = "🏴";
    for (const char* tag : {"\xA7", "\xA2", "\xB3", "\xA3", "\xB4", "\xBF"})
        flag += std::string("\xF3\xA0\x81") + tag;
    const std::string texts[] = {"a😀b", "가☃æ", "😀😀", "表情😀𠀀尾", "Ñ™", "\xF4\x8F\xBF\xBD", flag, "1€ 2€€"};
    for (const std::string& utf8 : texts) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(gbk_to_utf8(utf8_to_gbk(utf8)), utf8);
        EXPECT_EQ(multibyte_to_wide(utf8_to_gbk(utf8), code_page_gbk), multibyte_to_wide(utf8));
        EXPECT_EQ(wide_to_multibyte(multibyte_to_wide(utf8)), utf8_to_gbk(utf8));
    }
}

// A password stored while the programs knew GBK alone holds "?" for each character that
// GBK lacks (one for a surrogate pair), and nothing else changed.
TEST(EncodingTest, GbkOnlyFormPutsQuestionMarksForWhatGbkLacks) {
    EXPECT_EQ(gbk_only_form(utf8_to_gbk("a😀b€中™")), "a?b\x80" + utf8_to_gbk("中") + "?");
    EXPECT_EQ(gbk_only_form(utf8_to_gbk("密码123")), utf8_to_gbk("密码123"));
    EXPECT_EQ(gbk_only_form("plain"), "plain");
    EXPECT_EQ(gbk_only_form(""), "");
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
        {"four-byte form cut short at the end", "ab\x81\x30\x81", "ab?"},
        {"four-byte code of no character", "a\xFE\x39\xFE\x39z", "a?z"},
        {"digit after a lead byte, then ASCII",
         "\x81\x30"
         "ab",
         "?0ab"},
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

TEST(EncodingTest, SurrogatePairsConvertToOneCharacter) {
    EXPECT_EQ(wide_to_multibyte(u"x😀y"), "x\x94\x39\xFC\x36y");
    EXPECT_EQ(multibyte_to_wide("x\x94\x39\xFC\x36y", code_page_gbk), u"x😀y");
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
    "\x94\x39\xFC\x36",
    "\x94\x39\xFC",
    "\x81\x30"
    "ab",
    "\xFE\x39\xFE\x39",
    "\xA2\xE3",
    "表情😀𠀀尾",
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
                std::string utf8 = "员工" + std::to_string(t * 10000 + i) + "√😀";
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
