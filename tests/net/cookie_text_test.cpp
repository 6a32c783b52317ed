#include "net/cookie_text.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(CookieName, BeforeTheFirstEquals) {
    const std::pair<const char*, const char*> cases[] = {
        {"a=1", "a"}, {" sid = x=y ", "sid"}, {"flag", "flag"}, {" flag ", "flag"}, {"", ""}, {"=v", ""},
    };
    for (const auto& [item, name] : cases)
        EXPECT_EQ(cookie_name(item), name) << item;
}

TEST(HasCookie, ExactNames) {
    const std::vector<std::string> items = {"a=1", "Bb=2", "c"};
    EXPECT_TRUE(has_cookie(items, "a"));
    EXPECT_TRUE(has_cookie(items, "c"));
    EXPECT_FALSE(has_cookie(items, "bb"));
    EXPECT_FALSE(has_cookie(items, "a=1"));
    EXPECT_FALSE(has_cookie({}, "a"));
}

TEST(GatherSetCookies, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"Set-Cookie: a=1; path=/\r\nSet-Cookie: b=2\r\n", "a=1; b=2"},
        // the name compares case-sensitively
        {"set-cookie: c=3\r\nSet-Cookie: d=4", "d=4"},
        // a line needs ": " to have a name at all
        {"Set-Cookie:e=5\r\nSet-Cookie: f=6; HttpOnly", "f=6"},
        {"Content-Type: text/html\r\nX-Set-Cookie: g=7\r\n", ""},
        {"", ""},
        {"Set-Cookie: h=8;", "h=8"},
    };
    for (const auto& [headers, cookies] : cases)
        EXPECT_EQ(gather_set_cookies(headers), cookies) << headers;
}

struct merge_case {
    const char* sent;
    const char* received;
    const char* merged;
};

TEST(MergeCookies, Table) {
    const merge_case cases[] = {
        // a received cookie replaces a sent one of its name and comes first
        {"a=1; b=2", "a=5; c=3", "a=5; c=3; b=2"},
        // "=deleted" drops the cookie altogether
        {"a=1; b=2", "b=deleted", "a=1"},
        {"a=1", "a=deleted", ""},
        {"a=1; b=2", "", "a=1; b=2"},
        {"", "x=9", "x=9"},
        {"", "", ""},
        // blanks go, also inside values
        {"a = 1 2; b=2", "", "a=12; b=2"},
        // a sent name already in the list is dropped; exact repeats go
        {"a=1; a=2", "", "a=1"},
        {"", "x=1; x=1; y=2", "x=1; y=2"},
    };
    for (const merge_case& c : cases) {
        std::string sent = c.sent;
        std::string received = c.received;
        EXPECT_EQ(merge_cookies(sent, received), c.merged) << c.sent << " + " << c.received;
        EXPECT_EQ(sent, c.merged);
    }
    // both arguments lose their blanks
    std::string sent = "a=1; b=2";
    std::string received = "c=3;　d=4"_gbk;
    merge_cookies(sent, received);
    EXPECT_EQ(received, "c=3;d=4");
}

TEST(SplitIntoCharacters, GbkPairsAndCrLf) {
    std::vector<std::string> characters{"left over"};
    EXPECT_EQ(split_into_characters("张三\r\nx"_gbk, characters), 4);
    EXPECT_EQ(characters, (std::vector<std::string>{"张"_gbk, "三"_gbk, "\r\n", "x"}));
    // a lead byte or a CR at the very end stands alone; a byte of 0x80 is a single byte
    EXPECT_EQ(split_into_characters("a\xB1", characters), 2);
    EXPECT_EQ(split_into_characters("a\r", characters), 2);
    EXPECT_EQ(split_into_characters("\x80z", characters), 2);
    EXPECT_EQ(split_into_characters("\n\r", characters), 2);
    // a character that GBK lacks is one item of four bytes
    EXPECT_EQ(split_into_characters("a😀𠀀"_gbk, characters), 3);
    EXPECT_EQ(characters, (std::vector<std::string>{"a", "😀"_gbk, "𠀀"_gbk}));
    EXPECT_EQ(split_into_characters("", characters), 0);
    EXPECT_TRUE(characters.empty());
}

TEST(DistinctItemsOfText, Table) {
    EXPECT_EQ(distinct_items_of_text("a; b; a", "; ", true), "a; b");
    EXPECT_EQ(distinct_items_of_text("a; b; a; ", "; ", true), "a; b");
    EXPECT_EQ(distinct_items_of_text("", "; ", true), "");
    EXPECT_EQ(distinct_items_of_text("x", "; ", true), "x");
    EXPECT_EQ(distinct_items_of_text("abcab", ",", false), "a,b,c");
    EXPECT_EQ(distinct_items_of_text("张张三"_gbk, "", false), "张三"_gbk);
}

}  // namespace
