#include "text/text_utils.h"

#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

struct before_case {
    const char* text;       // UTF-8, converted to GBK
    const char* separator;  // UTF-8, converted to GBK
    int start;
    bool ignore_case;
    const char* expected;  // UTF-8
};

TEST(TextBeforeSeparator, Table) {
    const before_case cases[] = {
        // the date part of a message time
        {"2024-02-03 09:05:07", " ", 1, false, "2024-02-03"},
        // no separator: nothing, not the whole text
        {"2024-02-03", " ", 1, false, ""},
        {"", " ", 1, false, ""},
        {"abc", "", 1, false, ""},
        // a separator at the very start
        {"-09:00", "-", 1, false, ""},
        // the start only moves the search; the result still begins at the first byte
        {"a-b-c", "-", 3, false, "a-b"},
        {"a-b-c", "-", 2, false, "a"},
        {"a-b-c", "-", 0, false, "a"},
        {"a-b-c", "-", -5, false, "a"},
        {"a-b-c", "-", 99, false, ""},
        // case
        {"abXcd", "x", 1, false, ""},
        {"abXcd", "x", 1, true, "ab"},
        // a multi-byte separator; positions count bytes
        {"张三，李四，王五", "，", 1, false, "张三"},
        {"张三，李四，王五", "，", 6, false, "张三，李四"},
        {"时间：09:00", "：", 1, false, "时间"},
    };
    for (const before_case& c : cases)
        EXPECT_EQ(
            gbk_to_utf8(text_before_separator(utf8_to_gbk(c.text), utf8_to_gbk(c.separator), c.start, c.ignore_case)),
            c.expected)
            << c.text << " / " << c.separator << " from " << c.start;
}

TEST(TextBeforeSeparator, NeverMatchesOnTheSecondByteOfACharacter) {
    // "盡" is B1 4D: its second byte is an "M".
    const std::string text = "盡AM"_gbk;
    EXPECT_EQ(text_before_separator(text, "M"), "盡A"_gbk);
    EXPECT_EQ(text_before_separator(text, "m", 1, true), "盡A"_gbk);
    EXPECT_EQ(text_before_separator("盡"_gbk, "M"), "");
}

struct after_case {
    const char* text;
    const char* separator;
    std::optional<int> start;
    bool ignore_case;
    const char* expected;
};

TEST(TextAfterLastSeparator, Table) {
    const after_case cases[] = {
        // the end of a time range
        {"09:00-17:30", "-", std::nullopt, false, "17:30"},
        // two separators: after the last one
        {"09:00-12:00-17:30", "-", std::nullopt, false, "17:30"},
        // a separator at the very end
        {"09:00-", "-", std::nullopt, false, ""},
        {"0900", "-", std::nullopt, false, ""},
        {"", "-", std::nullopt, false, ""},
        {"a-b", "", std::nullopt, false, ""},
        // the search runs backwards from the start position: matches starting at or before it
        {"a-b-c", "-", 4, false, "c"},
        {"a-b-c", "-", 3, false, "b-c"},
        {"a-b-c", "-", 2, false, "b-c"},
        {"a-b-c", "-", 1, false, ""},
        {"a-b-c", "-", 0, false, ""},
        {"a-b-c", "-", 99, false, "c"},
        {"aXbxc", "x", std::nullopt, false, "c"},
        {"aXbyc", "x", std::nullopt, true, "byc"},
        {"aXbyc", "x", std::nullopt, false, ""},
        // multi-byte separators and texts
        {"早班，中班，晚班", "，", std::nullopt, false, "晚班"},
        {"早班，中班，晚班", "，", 5, false, "中班，晚班"},
    };
    for (const after_case& c : cases)
        EXPECT_EQ(gbk_to_utf8(
                      text_after_last_separator(utf8_to_gbk(c.text), utf8_to_gbk(c.separator), c.start, c.ignore_case)),
                  c.expected)
            << c.text << " / " << c.separator << " from " << c.start.value_or(-1);
}

// "😀" is 94 39 FC 36 and "𠀀" 95 32 82 36: a digit inside them is no digit, and a
// position inside one moves the search to the next character.
TEST(TextCutters, StepOverFourByteCharactersWhole) {
    EXPECT_EQ(text_before_separator("😀9"_gbk, "9"), "😀"_gbk);
    EXPECT_EQ(text_before_separator("😀"_gbk, "6"), "");
    EXPECT_EQ(text_before_separator("表情😀-𠀀尾"_gbk, "-"), "表情😀"_gbk);
    EXPECT_EQ(text_before_separator("😀-a-b"_gbk, "-", 2), "😀"_gbk);    // from inside "😀"
    EXPECT_EQ(text_before_separator("😀-a-b"_gbk, "-", 6), "😀-a"_gbk);  // past its "-"
    EXPECT_EQ(text_after_last_separator("a-𠀀"_gbk, "2"), "");
    EXPECT_EQ(text_after_last_separator("😀x"_gbk, "\xFC\x36"), "");  // its last two bytes
    EXPECT_EQ(text_after_last_separator("😀-𠀀"_gbk, "-"), "𠀀"_gbk);
    EXPECT_EQ(text_after_last_separator("x6😀"_gbk, "6"), "😀"_gbk);
}

TEST(TextAfterLastSeparator, NeverMatchesOnTheSecondByteOfACharacter) {
    // "盡" is B1 4D: its second byte is an "M".
    EXPECT_EQ(text_after_last_separator("xM盡"_gbk, "M"), "盡"_gbk);
    EXPECT_EQ(text_after_last_separator("x盡"_gbk, "M"), "");
}

TEST(DistinctValues, KeepsFirstOccurrencesInOrder) {
    std::vector<std::string> texts = {"a", "b", "a", "c", "b"};
    EXPECT_EQ(distinct_values(texts), 3u);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));

    // case counts; so does every byte
    std::vector<std::string> mixed = {"A", "a", "A", "技术部"_gbk, "", "技术部"_gbk, ""};
    EXPECT_EQ(distinct_values(mixed), 4u);
    EXPECT_EQ(mixed, (std::vector<std::string>{"A", "a", "技术部"_gbk, ""}));

    std::vector<std::string> none;
    EXPECT_EQ(distinct_values(none), 0u);

    std::vector<int> numbers = {3, 1, 3, -1, 1, 0, 0};
    EXPECT_EQ(distinct_values(numbers), 4u);
    EXPECT_EQ(numbers, (std::vector<int>{3, 1, -1, 0}));
}

TEST(FindInArray, PositionsCountFromOne) {
    const std::vector<std::string> texts = {"x", "y", "y", "Z"};
    EXPECT_EQ(find_text_in_array(texts, "x"), 1);
    EXPECT_EQ(find_text_in_array(texts, "y"), 2);
    EXPECT_EQ(find_text_in_array(texts, "Z"), 4);
    EXPECT_EQ(find_text_in_array(texts, "z"), -1);
    EXPECT_EQ(find_text_in_array(texts, ""), -1);
    EXPECT_EQ(find_text_in_array({}, "x"), -1);

    EXPECT_EQ(find_int_in_array({}, 0), -1);
    EXPECT_EQ(find_int_in_array({7, 8, 7}, 7), 1);
    EXPECT_EQ(find_int_in_array({7, 8, 7}, 8), 2);
    EXPECT_EQ(find_int_in_array({7, 8, 7}, 9), -1);
}

}  // namespace
