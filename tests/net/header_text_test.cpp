#include "net/header_text.h"
#include "net/marker_text.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, Rfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"user:pass", "dXNlcjpwYXNz"},
        {std::string("\0\xFF\xFE", 3), "AP/+"},
        // GBK bytes of "张三:密"
        {"张三:密"_gbk, "1cXI/TrD3A=="},
    };
    for (const auto& [bytes, encoded] : cases)
        EXPECT_EQ(base64_encode(bytes), encoded) << bytes;
    // long input: no line breaks
    std::string long_one = base64_encode(std::string(100, 'a'));
    EXPECT_EQ(long_one.size(), 136u);
    EXPECT_EQ(long_one.find('\n'), std::string::npos);
}

TEST(HeaderLine, NameAndValueAroundTheFirstColon) {
    struct header_case {
        const char* line;
        const char* name;
        const char* value;
    };
    const header_case cases[] = {
        {"Accept: */*", "Accept", "*/*"},
        {"  X-A :  1  ", "X-A", "1"},
        {"Referer: http://a.example:81/x?y=1", "Referer", "http://a.example:81/x?y=1"},
        {"NoColon", "", ""},
        {"", "", ""},
        {":", "", ""},
        {"Empty:", "Empty", ""},
        {"X: a:b", "X", "a:b"},
        // tab is not a blank
        {"X:\tv", "X", "\tv"},
    };
    for (const header_case& c : cases) {
        EXPECT_EQ(header_name(c.line), c.name) << c.line;
        EXPECT_EQ(header_value(c.line), c.value) << c.line;
    }
    // a full-width blank is trimmed too
    EXPECT_EQ(header_value("X:　值　"_gbk), "值"_gbk);
}

TEST(MethodTable, OutsideTheTableIsGet) {
    const std::pair<int, const char*> cases[] = {
        {0, "GET"},   {1, "POST"},    {2, "HEAD"}, {3, "PUT"},  {4, "OPTIONS"}, {5, "DELETE"},
        {6, "TRACE"}, {7, "CONNECT"}, {8, "GET"},  {-1, "GET"}, {1000, "GET"},
    };
    for (const auto& [method, verb] : cases)
        EXPECT_STREQ(method_verb(method), verb) << method;
}

struct defaults_case {
    const char* given;
    int method;
    header_defaults kind;
    const char* expected;
};

TEST(DefaultHeaders, Table) {
    const std::string agent = std::string("User-Agent: ") + default_user_agent;
    const std::string form = "Content-Type: application/x-www-form-urlencoded";
    const std::string base = "Accept: */*\r\nReferer: http://h/x\r\nAccept-Language: zh-cn";
    const std::string cases[][2] = {
        // GET with nothing: four lines in this order
        {"", base + "\r\n" + agent},
        // "Accept:" found inside X-Accept suppresses the default Accept line
        {"X-Accept: 1", "X-Accept: 1\r\nReferer: http://h/x\r\nAccept-Language: zh-cn\r\n" + agent},
        // a lower-case accept is not found: both go out
        {"accept: text/html", "accept: text/html\r\n" + base + "\r\n" + agent},
        // the caller's own agent and referer stay, no second one
        {"User-Agent: X/1\r\nReferer: r", "User-Agent: X/1\r\nReferer: r\r\nAccept: */*\r\nAccept-Language: zh-cn"},
    };
    for (const auto& c : cases) {
        std::string headers = c[0];
        add_default_headers(headers, "http://h/x", 0);
        EXPECT_EQ(headers, c[1]) << c[0];
    }
    // GET with a body text: still no Content-Type; method 8 counts as GET
    for (int method : {0, 8, -1}) {
        std::string headers;
        add_default_headers(headers, "http://h/x", method);
        EXPECT_EQ(headers.find("Content-Type"), std::string::npos) << method;
    }
}

TEST(DefaultHeaders, PostContentType) {
    const std::string agent = std::string("User-Agent: ") + default_user_agent;
    std::string headers;
    add_default_headers(headers, "http://h/x", 1);
    EXPECT_EQ(headers, "Accept: */*\r\nReferer: http://h/x\r\nAccept-Language: zh-cn\r\n" + agent +
                           "\r\nContent-Type: application/x-www-form-urlencoded");

    // the request mends a lower-case content-type and adds no form type
    headers = "content-type: text/plain";
    add_default_headers(headers, "http://h/x", 1);
    EXPECT_EQ(headers.rfind("Content-Type: text/plain", 0), 0u) << headers;
    EXPECT_EQ(headers.find("x-www-form-urlencoded"), std::string::npos);

    // the fetch neither mends it nor adds an agent: the form type goes out as well
    headers = "content-type: text/plain";
    add_default_headers(headers, "http://h/x", 1, header_defaults::fetch);
    EXPECT_EQ(headers, "content-type: text/plain\r\nAccept: */*\r\nReferer: http://h/x\r\n"
                       "Accept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded");
    headers.clear();
    add_default_headers(headers, "http://h/x", 0, header_defaults::fetch);
    EXPECT_EQ(headers, "Accept: */*\r\nReferer: http://h/x\r\nAccept-Language: zh-cn");
}

struct marker_case {
    const char* text;
    const char* start;
    const char* end;
    int position;
    bool ignore_case;
    const char* expected;
};

TEST(TextBetweenMarkers, Table) {
    const marker_case cases[] = {
        {"a[b]c", "[", "]", 1, false, "b"},
        {"a[]c", "[", "]", 1, false, ""},
        // a missing end marker gives nothing, not the rest
        {"a[bc", "[", "]", 1, false, ""},
        {"abc]", "[", "]", 1, false, ""},
        // the first start marker, then the next end marker after it
        {"[1][2]", "[", "]", 1, false, "1"},
        {"x]a[b]", "[", "]", 1, false, "b"},
        // the start position (bytes from 1) moves the search; below 1 counts as 1
        {"[1][2]", "[", "]", 2, false, "2"},
        {"[1][2]", "[", "]", 0, false, "1"},
        {"[1][2]", "[", "]", -4, false, "1"},
        {"[1][2]", "[", "]", 99, false, ""},
        // case
        {"NICK=v;", "nick=", ";", 1, false, ""},
        {"NICK=v;", "nick=", ";", 1, true, "v"},
        // "#引号" stands for a double quote in both markers
        {"x\"b\"y", "#引号", "#引号", 1, false, "b"},
        {"nick\":\"小明\",\"headUrl", "nick#引号:#引号", "#引号,#引号headUrl", 1, false, "小明"},
        // GBK: the markers and positions count bytes; no match from a second byte
        {"年2024年3月", "年", "月", 1, false, "2024年3"},
        {"2024年3月5日", "年", "月", 1, false, "3"},
        {"盡M]", "M", "]", 1, false, ""},
        {"", "[", "]", 1, false, ""},
        {"a[b]", "", "]", 1, false, ""},
    };
    for (const marker_case& c : cases)
        EXPECT_EQ(gbk_to_utf8(text_between_markers(utf8_to_gbk(c.text), utf8_to_gbk(c.start), utf8_to_gbk(c.end),
                                                   c.position, c.ignore_case)),
                  c.expected)
            << c.text << " | " << c.start << " | " << c.end << " from " << c.position;
}

}  // namespace
