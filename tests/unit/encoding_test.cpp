#include "text/encoding.h"

#include "platform/qt_text.h"

#include <QString>
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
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

// The private-use characters that code page 936 gave GBK's vertical punctuation and a few
// rare ideographs, which databases written through it hold: the four bytes the programs'
// texts give each (the code GB18030 now gives it where it gives one), its code page 936
// code, and the standard character that GB18030 gives that code instead.
struct private_use_case {
    char16_t character;
    const char* text_code;
    const char* gbk_code;
    const char* standard_utf8;
};

// clang-format off
const private_use_case private_use_cases[] = {
    {u'\uE78D', "\x84\x31\x82\x36", "\xA6\xD9", "\uFE10"},
    {u'\uE78E', "\x84\x31\x82\x38", "\xA6\xDA", "\uFE12"},
    {u'\uE78F', "\x84\x31\x82\x37", "\xA6\xDB", "\uFE11"},
    {u'\uE790', "\x84\x31\x82\x39", "\xA6\xDC", "\uFE13"},
    {u'\uE791', "\x84\x31\x83\x30", "\xA6\xDD", "\uFE14"},
    {u'\uE792', "\x84\x31\x83\x31", "\xA6\xDE", "\uFE15"},
    {u'\uE793', "\x84\x31\x83\x32", "\xA6\xDF", "\uFE16"},
    {u'\uE794', "\x84\x31\x83\x33", "\xA6\xEC", "\uFE17"},
    {u'\uE795', "\x84\x31\x83\x34", "\xA6\xED", "\uFE18"},
    {u'\uE796', "\x84\x31\x83\x35", "\xA6\xF3", "\uFE19"},
    {u'\uE816', "\x84\x31\xA5\x30", "\xFE\x51", "\U00020087"},
    {u'\uE817', "\x84\x31\xA5\x31", "\xFE\x52", "\U00020089"},
    {u'\uE818', "\x84\x31\xA5\x32", "\xFE\x53", "\U000200CC"},
    {u'\uE81E', "\x82\x35\x90\x37", "\xFE\x59", "\u9FB4"},
    {u'\uE826', "\x82\x35\x90\x38", "\xFE\x61", "\u9FB5"},
    {u'\uE82B', "\x82\x35\x90\x39", "\xFE\x66", "\u9FB6"},
    {u'\uE82C', "\x82\x35\x91\x30", "\xFE\x67", "\u9FB7"},
    {u'\uE831', "\x84\x31\xA5\x33", "\xFE\x6C", "\U000215D7"},
    {u'\uE832', "\x82\x35\x91\x31", "\xFE\x6D", "\u9FB8"},
    {u'\uE83B', "\x84\x31\xA5\x34", "\xFE\x76", "\U0002298F"},
    {u'\uE843', "\x82\x35\x91\x32", "\xFE\x7E", "\u9FB9"},
    {u'\uE854', "\x82\x35\x91\x33", "\xFE\x90", "\u9FBA"},
    {u'\uE855', "\x84\x31\xA5\x35", "\xFE\x91", "\U000241FE"},
    {u'\uE864', "\x82\x35\x91\x34", "\xFE\xA0", "\u9FBB"},
};
// clang-format on

std::string utf8_of_unit(char16_t unit) {
    return QString(QChar(unit)).toUtf8().toStdString();
}

// Each goes into the programs' text and back out as itself on every way: from and to UTF-8
// (alone, among other texts, inside a text), UTF-16 and QString; and has its two bytes in
// the text as the programs held it under code page 936.
TEST(EncodingTest, PrivateUseCharactersOfCodePage936ComeBackAsThemselves) {
    std::vector<std::string> utf8_texts;
    std::vector<std::string> expected_texts;
    for (const private_use_case& c : private_use_cases) {
        const std::string utf8 = utf8_of_unit(c.character);
        SCOPED_TRACE(utf8);
        const std::u16string wide(1, c.character);
        EXPECT_EQ(utf8_to_gbk(utf8), c.text_code);
        EXPECT_EQ(gbk_to_utf8(c.text_code), utf8);
        EXPECT_EQ(wide_to_multibyte(wide), c.text_code);
        EXPECT_EQ(multibyte_to_wide(c.text_code, code_page_gbk), wide);
        EXPECT_EQ(from_qstring(QString(QChar(c.character))), c.text_code);
        EXPECT_EQ(to_qstring(c.text_code), QString(QChar(c.character)));
        EXPECT_EQ(gbk_only_form(c.text_code), c.gbk_code);

        const std::string text = "竖" + utf8 + "排€";
        EXPECT_EQ(gbk_to_utf8(utf8_to_gbk(text)), text);
        EXPECT_EQ(to_qstring(from_qstring(QString::fromStdString(text))), QString::fromStdString(text));
        EXPECT_EQ(gbk_only_form(utf8_to_gbk(text)), "\xCA\xFA" + std::string(c.gbk_code) + "\xC5\xC5\x80");
        utf8_texts.push_back(text);
        expected_texts.push_back("\xCA\xFA" + std::string(c.text_code) + "\xC5\xC5\x80");
    }
    const std::vector<std::string_view> views(utf8_texts.begin(), utf8_texts.end());
    std::vector<std::string> converted(views.size());
    utf8_to_gbk_each(views, converted);
    EXPECT_EQ(converted, expected_texts);
}

// The standard characters that took the private-use characters' GBK codes keep them, both
// ways; and the codes the programs' texts give the private-use characters are ones that
// iconv reads as no character, so no text that it converts reads differently now.
TEST(EncodingTest, StandardCharactersBesideThemConvertAsBefore) {
    iconv_t reader = iconv_open("UTF-8", "GB18030");
    ASSERT_NE(reader, reinterpret_cast<iconv_t>(-1));
    for (const private_use_case& c : private_use_cases) {
        SCOPED_TRACE(c.standard_utf8);
        EXPECT_EQ(utf8_to_gbk(c.standard_utf8), c.gbk_code);
        EXPECT_EQ(gbk_to_utf8(c.gbk_code), c.standard_utf8);
        EXPECT_EQ(to_qstring(c.gbk_code), QString::fromUtf8(c.standard_utf8));

        char* in = const_cast<char*>(c.text_code);
        std::size_t in_left = 4;
        char bytes[8];
        char* out = bytes;
        std::size_t out_left = sizeof bytes;
        iconv(reader, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(iconv(reader, &in, &in_left, &out, &out_left), static_cast<std::size_t>(-1));
        EXPECT_EQ(errno, EILSEQ);
    }
    iconv_close(reader);
    EXPECT_EQ(utf8_to_gbk("\uFFFF"), "\x84\x31\xA4\x39");
    EXPECT_EQ(gbk_to_utf8("\x84\x31\xA4\x39"), "\uFFFF");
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
        {"four-byte code after those of the private-use characters", "a\x84\x31\xA5\x36z", "a?z"},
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
    "\uE78D\uE855",
    "\x84\x31\x82\x36\x84\x31\xA5\x35",
    "\x84\x31\xA5",
    "\x84\x31\xA5\x36",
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
