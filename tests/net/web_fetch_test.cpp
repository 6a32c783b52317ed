/*
 * Checks web_fetch against the local fake service: what goes on the wire for each method, how the
 * agent and cookies are handled, the header size limit, proxies, refused addresses, and the size
 * and time caps. web_fetch_options is both input and output. After a fetch the test reads back
 * response_headers, received_cookies, body_bytes and the rewritten extra_headers. The same file
 * checks fetch_agent on its own and utf8_bytes_to_gbk.
 */
#include "net/web_fetch.h"

#include "net/header_text.h"
#include "net/reply_text.h"
#include "net_test_support.h"
#include "text/encoding.h"
#include "text/gbk_text.h"

#include <gtest/gtest.h>

namespace {

const std::string default_agent = default_user_agent;

// Each test gets a fake service that serves "picture bytes" as a PNG at /head/1.png. options_for
// turns a path into a fetch of that service.
class WebFetch : public ::testing::Test {
protected:
    void SetUp() override {
        fake_reply picture;
        picture.headers = {"Content-Type: image/png"};
        picture.body = "picture bytes";
        service.set_reply("/head/1.png", picture);
    }
    web_fetch_options options_for(const std::string& path) const {
        web_fetch_options options;
        options.url = service.url(path);
        return options;
    }
    fake_profile_service service;
};

TEST_F(WebFetch, GetAndPostOnTheWire) {
    const std::string url = service.url("/head/1.png?s=1");
    // Every fetch sends these four lines right after Host, in this order. The Referer is the
    // fetched URL itself.
    const std::vector<std::string> defaults = {"User-Agent: " + default_agent, "Accept: */*", "Referer: " + url,
                                               "Accept-Language: zh-cn"};
    struct fetch_case {
        const char* what;
        int method;
        std::string body_text;
        std::string request_line;
        std::vector<std::string> extra;  // lines after the defaults
        std::string body;
    };
    // Methods 0 and 9 give GET and drop the body. 1 gives POST with a form type, and 3 gives PUT
    // without one. Content-Length always counts the body, so an empty POST sends 0.
    const fetch_case cases[] = {
        {"GET sends no body even when one is set", 0, "ignored", "GET /head/1.png?s=1 HTTP/1.1", {}, ""},
        {"method 9 is GET", 9, "ignored", "GET /head/1.png?s=1 HTTP/1.1", {}, ""},
        {"POST with no body: the head picture's fetch",
         1,
         "",
         "POST /head/1.png?s=1 HTTP/1.1",
         {"Content-Type: application/x-www-form-urlencoded", "Content-Length: 0"},
         ""},
        {"POST with a body",
         1,
         "a=1",
         "POST /head/1.png?s=1 HTTP/1.1",
         {"Content-Type: application/x-www-form-urlencoded", "Content-Length: 3"},
         "a=1"},
        {"PUT sends its body too, without a form type",
         3,
         "p",
         "PUT /head/1.png?s=1 HTTP/1.1",
         {"Content-Length: 1"},
         "p"},
    };
    for (const fetch_case& c : cases) {
        SCOPED_TRACE(c.what);
        web_fetch_options options;
        options.url = url;
        options.method = c.method;
        options.body_text = c.body_text;
        EXPECT_EQ(web_fetch(options), "picture bytes");
        logged_request request = service.last_request();
        EXPECT_EQ(request.request_line, c.request_line);
        std::vector<std::string> lines = defaults;
        lines.insert(lines.end(), c.extra.begin(), c.extra.end());
        // lines_after_host compares every header after Host, so both the order and the absence of
        // extra lines are checked.
        EXPECT_EQ(lines_after_host(request), lines);
        EXPECT_EQ(request.body, c.body);
        // the header text never gets a User-Agent line; the body bytes receive the text's
        EXPECT_EQ(options.extra_headers.find("User-Agent"), std::string::npos);
        // body_bytes receives the body text only for methods that send it, so it stays empty for
        // GET.
        EXPECT_EQ(options.body_bytes, c.method == 0 || c.method == 9 ? "" : c.body_text);
    }
}

// Surrounding spaces are trimmed, so "  X/2  " gives "X/2". Text with no colon and no User-Agent
// gives the default agent.
TEST(FetchAgent, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"", default_user_agent},
        {"Accept: */*", default_user_agent},
        {"User-Agent: X/1", "X/1"},
        {"Accept: a\r\nUser-Agent:  X/2  \r\nReferer: r", "X/2"},
        // another case: the case-sensitive cut finds nothing, so the value after the first
        // ":" of the whole text is taken
        {"user-agent: X/1", "X/1"},
        {"USER-AGENT: Y", "Y"},
        {"Accept: a\r\nuser-agent: X/3", "a\r\nuser-agent: X/3"},
    };
    for (const auto& [headers, agent] : cases)
        EXPECT_EQ(fetch_agent(headers), agent) << headers;
}

TEST_F(WebFetch, TheAgentTravelsApartFromTheHeaderText) {
    struct agent_case {
        std::string extra;
        std::vector<std::string> agent_lines;  // every user-agent line the server saw
    };
    // The fetch sends only the user-agent lines it was given, never a second one of its own. The
    // server must see each agent line exactly once, as written.
    const agent_case cases[] = {
        {"User-Agent: X/1", {"User-Agent: X/1"}},
        {"user-agent: X/1", {"user-agent: X/1"}},
        // an agent that would break its line is not announced; the caller's line stays
        {"Accept: a\r\nuser-agent: X/3", {"user-agent: X/3"}},
    };
    for (const agent_case& c : cases) {
        SCOPED_TRACE(c.extra);
        web_fetch_options options = options_for("/head/1.png");
        options.extra_headers = c.extra;
        web_fetch(options);
        std::vector<std::string> seen;
        // The first 11 characters are compared without regard to case, so lower-case lines written
        // by the caller are counted too.
        for (const std::string& line : service.last_request().headers)
            if (line.size() > 11 && gbk_equal_ignore_case(line.substr(0, 11), "user-agent:"))
                seen.push_back(line);
        EXPECT_EQ(seen, c.agent_lines);
    }
}

TEST_F(WebFetch, CookiesOnlyWhenNotEmpty) {
    struct cookie_case {
        std::optional<std::string> cookies;
        std::string cookie_header;  // empty: none sent
        std::string extra_tail;
    };
    // A "Cookie: " prefix is stripped before sending. Empty or absent cookies send no Cookie
    // header, and extra_headers then ends with the default Accept-Language line.
    const cookie_case cases[] = {
        {std::string("a=1"), "a=1", "\r\nCookie: a=1"},
        {std::string("Cookie: a=1"), "a=1", "\r\nCookie: a=1"},
        {std::string(), "", "Accept-Language: zh-cn"},
        {std::nullopt, "", "Accept-Language: zh-cn"},
    };
    fake_reply reply;
    reply.headers = {"Set-Cookie: s=2; path=/"};
    service.set_reply("/c", reply);
    for (const cookie_case& c : cases) {
        SCOPED_TRACE(c.cookies.value_or("(not given)"));
        web_fetch_options options = options_for("/c");
        options.cookies = c.cookies;
        web_fetch(options);
        logged_request request = service.last_request();
        EXPECT_EQ(request.has_header("Cookie"), !c.cookie_header.empty());
        EXPECT_EQ(request.header("Cookie"), c.cookie_header);
        EXPECT_TRUE(options.extra_headers.ends_with(c.extra_tail)) << options.extra_headers;
        // given cookies, even empty ones, take part in the merge
        if (c.cookies) {
            EXPECT_EQ(*options.cookies, options.received_cookies);
        }
        // The server's Set-Cookie value is always collected, whether or not cookies were given.
        EXPECT_EQ(options.received_cookies.substr(0, 3), "s=2");
    }
}

TEST_F(WebFetch, RawHeadersWithTheStatusLineWithinTheirLimit) {
    web_fetch_options options = options_for("/head/1.png");
    web_fetch(options);
    // The raw text keeps the status line and the closing blank line, exactly as the server sent
    // them.
    EXPECT_EQ(options.response_headers,
              "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 13\r\nConnection: close\r\n\r\n");

    // headers beyond 4999 characters are not given, so no cookie is read from them; the
    // body still is
    fake_reply long_headers;
    // The X-Long header alone pushes the text past the limit. The Set-Cookie line sits in the part
    // that is dropped, so received_cookies must stay empty.
    long_headers.headers = {"Set-Cookie: a=1", "X-Long: " + std::string(5000, 'l')};
    long_headers.body = "body";
    service.set_reply("/long", long_headers);
    web_fetch_options over = options_for("/long");
    EXPECT_EQ(web_fetch(over), "body");
    EXPECT_EQ(over.response_headers, "");
    EXPECT_EQ(over.received_cookies, "");

    // a text of exactly 4999 characters still fits
    const std::string fixed = "HTTP/1.1 200 OK\r\nX-Long: \r\nContent-Length: 4\r\nConnection: close\r\n\r\n";
    fake_reply edge;
    // fixed is the full header text with an empty X-Long value. Padding X-Long by
    // max_fetch_header_chars minus its size makes the text exactly the limit.
    edge.headers = {"X-Long: " + std::string(max_fetch_header_chars - fixed.size(), 'e')};
    edge.body = "body";
    service.set_reply("/edge", edge);
    web_fetch_options fits = options_for("/edge");
    web_fetch(fits);
    EXPECT_EQ(fits.response_headers.size(), max_fetch_header_chars);
}

TEST_F(WebFetch, ThroughAProxy) {
    web_fetch_options options;
    // The target is a closed port, so the picture can only arrive through the proxy. The proxy
    // then receives the absolute URL in its request line.
    options.url = "http://127.0.0.1:" + std::to_string(closed_port()) + "/head/1.png";
    options.proxy = service.host();
    EXPECT_EQ(web_fetch(options), "picture bytes");
    EXPECT_EQ(service.last_request().request_line, "GET " + options.url + " HTTP/1.1");
}

TEST_F(WebFetch, RefusedAddressesAndFailures) {
    // The addresses cover non-web schemes, userinfo holding an extra "@", a closed port and the
    // empty address. A request count of 0 shows that none of them reached the service.
    const std::string urls[] = {
        "ftp://" + service.host() + "/head/1.png",
        "file:///etc/passwd",
        "gopher://" + service.host() + "/",
        "http://user@evil.example@" + service.host() + "/head/1.png",
        "http://127.0.0.1:" + std::to_string(closed_port()) + "/x",
        "",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        web_fetch_options options;
        options.url = url;
        EXPECT_EQ(web_fetch(options), "");
        EXPECT_EQ(options.response_headers, "");
    }
    EXPECT_EQ(service.request_count(), 0u);
    // a refused address leaves the header text as it was
    web_fetch_options refused;
    refused.url = "file:///etc/passwd";
    refused.extra_headers = "X: 1";
    web_fetch(refused);
    EXPECT_EQ(refused.extra_headers, "X: 1");

    // a redirect to another scheme is not followed either
    service.set_reply("/to-file", redirect_reply("file:///etc/passwd"));
    web_fetch_options redirected = options_for("/to-file");
    EXPECT_EQ(web_fetch(redirected), "");
}

TEST_F(WebFetch, SameCapsAndTimeOutsAsTheRequest) {
    fake_reply trickle;
    trickle.mode = reply_mode::trickle;
    service.set_reply("/trickle", trickle);
    web_fetch_options small_cap = options_for("/trickle");
    // The 64 KiB cap ends the endless trickle, so no body is returned.
    small_cap.max_body_bytes = 64 << 10;
    EXPECT_EQ(web_fetch(small_cap), "");

    fake_reply huge;
    // One byte over the default cap is enough to get nothing back rather than a cut-off body.
    huge.body = std::string(default_max_body_bytes + 1, 'h');
    service.set_reply("/huge", huge);
    web_fetch_options default_cap = options_for("/huge");
    EXPECT_EQ(web_fetch(default_cap), "");

    fake_reply cut;
    // A connection closed mid-body also yields an empty result, never the bytes received so far.
    cut.mode = reply_mode::close_mid_body;
    cut.body = std::string(10000, 'c');
    service.set_reply("/cut", cut);
    web_fetch_options cut_short = options_for("/cut");
    EXPECT_EQ(web_fetch(cut_short), "");

    // a server that never answers is left after the fetch's 15 seconds
    fake_reply silent;
    silent.mode = reply_mode::silent;
    service.set_reply("/silent", silent);
    web_fetch_options options = options_for("/silent");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(web_fetch(options), "");
    double took = seconds_since(start);
    // The lower bound shows the fetch really waited for its timeout, and the upper bound shows it
    // did not hang.
    EXPECT_GE(took, 14.0);
    EXPECT_LT(took, 40.0);
}

TEST_F(WebFetch, ADrippingServerIsLeftAtTheTotalLimit) {
    service.set_reply("/drip", dripping_reply());
    web_fetch_options options = options_for("/drip");
    EXPECT_EQ(options.total_timeout_ms, 15000) << "a fetch ends within 15 s";
    options.total_timeout_ms = 1500;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(web_fetch(options), "");
    double took = seconds_since(start);
    // Taking at least 1.4 s shows that the 1500 ms limit, not an earlier error, ended the fetch.
    EXPECT_GE(took, 1.4);
    EXPECT_LT(took, 10.0) << "the drip held the fetch past its total limit";
}

// Conversion stops at the first zero byte. A byte that is not valid UTF-8 becomes "?". Characters
// outside GBK are still converted, as the emoji row shows.
TEST(Utf8BytesToGbk, Table) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"小明", "小明"_gbk},
        // up to the first zero byte
        {std::string("ab\0cd", 5), "ab"},
        {std::string("\0cd", 3), ""},
        // outside GBK (kept), and bytes that are not UTF-8
        {"a\xF0\x9F\x98\x80z", "a\x94\x39\xFC\x36z"},
        {"a\xFFz", "a?z"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(utf8_bytes_to_gbk(bytes), text) << bytes;
}

}  // namespace
