/*
 * Tests web_request against a fake_profile_service that logs every request it receives and answers
 * each path with a reply set beforehand. Each test builds options with options_for, calls
 * web_request, then checks the returned body. It also checks the fields web_request writes back
 * into the options (status, extra_headers, response_headers, received_cookies, cookies) and the
 * service's log of the request line, headers and body. SetUp registers "/page" for every test, and
 * other paths are registered just before the call that uses them. A failed request shows up as an
 * empty body with status 0.
 */
#include "net/web_request.h"

#include "net/header_text.h"
#include "net_test_support.h"
#include "platform/workers.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace std::chrono_literals;

// The User-Agent line expected when the caller gives none; it is built from default_user_agent so
// the expectations follow that constant.
const std::string agent_line = std::string("User-Agent: ") + default_user_agent;
// The Content-Type line a POST is expected to carry when the caller's headers have no Content-Type
// of their own.
const std::string form_line = "Content-Type: application/x-www-form-urlencoded";

// Each test gets a fresh service, so replies, the request log and request_count start empty apart
// from what SetUp adds.
class WebRequest : public ::testing::Test {
protected:
    // The 9-byte body "page body" is what gives the "Content-Length: 9" line expected in
    // ExtraHeadersComeBackAsSent.
    void SetUp() override {
        fake_reply page;
        page.headers = {"Content-Type: text/plain"};
        page.body = "page body";
        service.set_reply("/page", page);
    }

    // A path where the service reads the request and then says nothing.
    std::string silent_path() {
        // The reply is set again on each call, so calling silent_path twice only re-registers the
        // same path.
        fake_reply silent;
        silent.mode = reply_mode::silent;
        service.set_reply("/silent", silent);
        return "/silent";
    }

    // Only the URL is set; every other field keeps its default, and several tests depend on those
    // defaults, for example total_timeout_ms being 15000.
    web_request_options options_for(const std::string& path) const {
        web_request_options options;
        options.url = service.url(path);
        return options;
    }

    fake_profile_service service;
};

// One row of the header table. An empty cookies optional means no cookies are given, while a
// present empty string still asks for a Cookie line. The lines field lists the expected headers
// after Host, in the order they were logged.
struct wire_case {
    const char* what;
    int method;
    std::string extra_headers;
    std::optional<std::string> cookies;
    std::string body_text;
    std::string request_line;
    std::vector<std::string> lines;  // after Host
    std::string body;
};

// Method numbers 0 to 6 give GET, POST, HEAD, PUT, OPTIONS, DELETE and TRACE, and out-of-range
// numbers such as 8 and -1 fall back to GET. Referer defaults to the request's own URL.
TEST_F(WebRequest, RequestLineAndHeadersInOrder) {
    const std::string referer = "Referer: " + service.url("/page");
    const std::vector<std::string> defaults = {"Accept: */*", referer, "Accept-Language: zh-cn", agent_line};
    // Builds an expected list with the caller's lines first, then the four default lines, then
    // trailing lines such as Content-Length. For example, with({"Cookie: a=1; b=2"}) gives Cookie,
    // Accept, Referer, Accept-Language, User-Agent.
    auto with = [&](std::vector<std::string> before, std::vector<std::string> after = {}) {
        before.insert(before.end(), defaults.begin(), defaults.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    const wire_case cases[] = {
        {"GET with nothing", 0, "", {}, "", "GET /page HTTP/1.1", defaults, ""},
        {"method 8 is GET", 8, "", {}, "", "GET /page HTTP/1.1", defaults, ""},
        {"method -1 is GET", -1, "", {}, "", "GET /page HTTP/1.1", defaults, ""},
        {"POST without a body", 1, "", {}, "", "POST /page HTTP/1.1", with({}, {form_line, "Content-Length: 0"}), ""},
        {"POST with a lower-case content-type",
         1,
         "content-type: text/plain",
         {},
         "a=1",
         "POST /page HTTP/1.1",
         {"Content-Type: text/plain", "Accept: */*", referer, "Accept-Language: zh-cn", agent_line,
          "Content-Length: 3"},
         "a=1"},
        {"X-Accept suppresses the default Accept",
         0,
         "X-Accept: 1",
         {},
         "",
         "GET /page HTTP/1.1",
         {"X-Accept: 1", referer, "Accept-Language: zh-cn", agent_line},
         ""},
        {"a lower-case accept does not",
         0,
         "accept: text/html",
         {},
         "",
         "GET /page HTTP/1.1",
         with({"accept: text/html"}),
         ""},
        {"the caller's agent replaces the default",
         0,
         "User-Agent: X/1",
         {},
         "",
         "GET /page HTTP/1.1",
         {"User-Agent: X/1", "Accept: */*", referer, "Accept-Language: zh-cn"},
         ""},
        {"cookies go before the header lines", 0, "", std::string("a=1; b=2"), "", "GET /page HTTP/1.1",
         with({"Cookie: a=1; b=2"}), ""},
        {"given empty cookies still send Cookie:", 0, "", std::string(), "", "GET /page HTTP/1.1", with({"Cookie:"}),
         ""},
        {"a GET sends a body it is given",
         0,
         "",
         {},
         "q=1",
         "GET /page HTTP/1.1",
         with({}, {"Content-Length: 3"}),
         "q=1"},
        {"HEAD", 2, "", {}, "", "HEAD /page HTTP/1.1", defaults, ""},
        {"PUT", 3, "", {}, "", "PUT /page HTTP/1.1", defaults, ""},
        {"OPTIONS", 4, "", {}, "", "OPTIONS /page HTTP/1.1", defaults, ""},
        {"DELETE", 5, "", {}, "", "DELETE /page HTTP/1.1", defaults, ""},
        {"TRACE", 6, "", {}, "", "TRACE /page HTTP/1.1", defaults, ""},
        {"several lines, one without a colon, one blank",
         0,
         "X-A: 1\r\nbroken\r\n\r\nX-B:  2 ",
         {},
         "",
         "GET /page HTTP/1.1",
         with({"X-A: 1", "X-B: 2"}),
         ""},
    };
    // Each row sends a new request, and last_request reads the one just logged, so one row's
    // request cannot satisfy another row's checks.
    for (const wire_case& c : cases) {
        SCOPED_TRACE(c.what);
        web_request_options options = options_for("/page");
        options.method = c.method;
        options.extra_headers = c.extra_headers;
        options.cookies = c.cookies;
        options.body_text = c.body_text;
        web_request(options);
        logged_request request = service.last_request();
        EXPECT_EQ(request.request_line, c.request_line);
        // Only the lines after Host are compared, so the Host line, which depends on the service's
        // address, stays out of the table.
        EXPECT_EQ(lines_after_host(request), c.lines);
        EXPECT_EQ(request.body, c.body);
    }
}

// Even with no caller headers, extra_headers comes back holding the header text actually sent,
// joined with CRLF. response_headers holds the reply's lines as received, each ending in CRLF,
// including the service's own Content-Length and Connection lines.
TEST_F(WebRequest, ExtraHeadersComeBackAsSent) {
    web_request_options options = options_for("/page");
    std::string body = web_request(options);
    EXPECT_EQ(body, "page body");
    EXPECT_EQ(options.status, 200);
    EXPECT_EQ(options.extra_headers,
              crlf_joined({"Accept: */*", "Referer: " + service.url("/page"), "Accept-Language: zh-cn", agent_line}));
    EXPECT_EQ(options.response_headers, "Content-Type: text/plain\r\nContent-Length: 9\r\nConnection: close\r\n");
}

// When body_bytes and body_text are both set, body_bytes is sent. Its 7 bytes include a NUL and
// 0xFF, so the check shows the body goes out as raw bytes, not cut at the NUL.
TEST_F(WebRequest, BodyBytesGoInsteadOfTheText) {
    web_request_options options = options_for("/page");
    options.method = 1;
    options.body_text = "text";
    options.body_bytes = std::string("b\0y\xFFtes", 7);
    web_request(options);
    EXPECT_EQ(service.last_request().body, std::string("b\0y\xFFtes", 7));
}

// A 404 reply counts as a completed request: its HTML body is returned and its status is reported,
// not turned into the empty failure result.
TEST_F(WebRequest, ErrorPagesAreReturnedWithTheirStatus) {
    fake_reply missing;
    missing.status = 404;
    missing.body = "<html>not here</html>";
    service.set_reply("/gone", missing);
    web_request_options options = options_for("/gone");
    EXPECT_EQ(web_request(options), "<html>not here</html>");
    EXPECT_EQ(options.status, 404);
}

// sent is options.cookies before the call, received is the expected received_cookies, and
// sent_after is options.cookies after the call.
struct cookie_case {
    const char* what;
    std::optional<std::string> sent;
    bool auto_merge;
    std::vector<std::string> set_cookie_lines;
    std::string received;
    std::optional<std::string> sent_after;
};

// Row 1: attributes after ';' are dropped and the lower-case set-cookie line is not gathered,
// giving "a=1; b=2". Row 2: the merge puts the received cookies first, a=5 replaces a=1, and b=2
// follows, giving "a=5; c=3; b=2". Row 3: the value "deleted" removes b. Row 4: with auto_merge
// off, received_cookies is filled but cookies stays as sent. Row 5: blanks are removed, so "x y"
// becomes xy and "a = 1" becomes a=1.
TEST_F(WebRequest, ReceivedCookiesAreGatheredAndMerged) {
    const cookie_case cases[] = {
        {"gathered without sent cookies",
         {},
         true,
         {"Set-Cookie: a=1; path=/", "Set-Cookie: b=2", "set-cookie: c=3"},
         "a=1; b=2",
         {}},
        {"merged into the sent ones",
         std::string("a=1; b=2"),
         true,
         {"Set-Cookie: a=5; HttpOnly", "Set-Cookie: c=3"},
         "a=5; c=3; b=2",
         std::string("a=5; c=3; b=2")},
        {"deleted", std::string("a=1; b=2"), true, {"Set-Cookie: b=deleted; expires=x"}, "a=1", std::string("a=1")},
        {"no merge asked",
         std::string("a=1; b=2"),
         false,
         {"Set-Cookie: a=5", "Set-Cookie: c=3"},
         "a=5; c=3",
         std::string("a=1; b=2")},
        {"blanks go in a merge",
         std::string("a = 1"),
         true,
         {"Set-Cookie: v=x y"},
         "v=xy; a=1",
         std::string("v=xy; a=1")},
    };
    // The "/cookies" reply is replaced in every row, so each request sees only that row's
    // Set-Cookie lines.
    for (const cookie_case& c : cases) {
        SCOPED_TRACE(c.what);
        fake_reply reply;
        reply.headers = c.set_cookie_lines;
        reply.body = "ok";
        service.set_reply("/cookies", reply);
        web_request_options options = options_for("/cookies");
        options.cookies = c.sent;
        options.auto_merge_cookies = c.auto_merge;
        EXPECT_EQ(web_request(options), "ok");
        EXPECT_EQ(options.received_cookies, c.received);
        EXPECT_EQ(options.cookies, c.sent_after);
    }
}

// Each URL fails before any reply arrives: a closed port, non-http schemes aimed at the service, a
// URL with no scheme, and an empty one. status is preset to 99 to show that a failure writes 0
// rather than leaving the old value.
TEST_F(WebRequest, FailuresAreSilentAndEmpty) {
    const std::string closed = "http://127.0.0.1:" + std::to_string(closed_port()) + "/x";
    const std::string urls[] = {
        closed,
        "ftp://" + service.host() + "/page",
        "file:///etc/passwd",
        "gopher://" + service.host() + "/page",
        "dict://" + service.host() + "/page",
        service.host() + "/page",  // no scheme at all
        "",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        web_request_options options;
        options.url = url;
        options.cookies = "a=1";
        options.status = 99;
        EXPECT_EQ(web_request(options), "");
        EXPECT_EQ(options.status, 0);
        EXPECT_EQ(options.response_headers, "");
        // the merge still runs over nothing received
        EXPECT_EQ(options.received_cookies, "a=1");
    }
    // Several refused URLs name the service's own host, so a zero count shows they were rejected
    // before any connection was made.
    EXPECT_EQ(service.request_count(), 0u) << "a refused scheme reached the service";
}

TEST_F(WebRequest, RedirectsStayOnHttpAndEndAfterAFew) {
    service.set_reply("/to-page", redirect_reply(service.url("/page")));
    service.set_reply("/to-file", redirect_reply("file:///etc/passwd"));
    service.set_reply("/to-ftp", redirect_reply("ftp://" + service.host() + "/page"));
    // "/loop" redirects to itself, so following it never reaches a final reply.
    service.set_reply("/loop", redirect_reply(service.url("/loop")));

    web_request_options followed = options_for("/to-page");
    EXPECT_EQ(web_request(followed), "page body");
    EXPECT_EQ(followed.status, 200);

    // With no_redirect set, the 302 reply itself is returned: its "moved" body, its status and its
    // Location header.
    web_request_options kept = options_for("/to-page");
    kept.no_redirect = true;
    EXPECT_EQ(web_request(kept), "moved");
    EXPECT_EQ(kept.status, 302);
    EXPECT_NE(kept.response_headers.find("Location: " + service.url("/page")), std::string::npos);

    // A redirect to file: or ftp:, or a chain that goes on too long, fails as a whole with an
    // empty body and status 0 instead of returning the last 302.
    for (const char* path : {"/to-file", "/to-ftp", "/loop"}) {
        SCOPED_TRACE(path);
        // The log is cleared before each path, and "/loop" comes last, so the count checked after
        // the loop covers only the loop's requests.
        service.clear_log();
        web_request_options options = options_for(path);
        EXPECT_EQ(web_request(options), "");
        EXPECT_EQ(options.status, 0);
    }
    // the loop was left after the first request and five redirects
    EXPECT_EQ(service.request_count(), static_cast<std::size_t>(1 + max_redirects));
}

// A positive timeout_seconds sets all four phases to seconds times 1000; 5 gives 5000 each. Zero,
// -2 and -100 give 15000. The given request_object lets the test read back what was applied.
TEST_F(WebRequest, TimeoutSecondsSetEveryPhase) {
    const std::pair<int, int> cases[] = {{5, 5000}, {1, 1000}, {0, 15000}, {-2, 15000}, {-100, 15000}};
    for (const auto& [seconds, ms] : cases) {
        SCOPED_TRACE(seconds);
        http_request object;
        web_request_options options = options_for("/page");
        options.request_object = &object;
        options.timeout_seconds = seconds;
        EXPECT_EQ(web_request(options), "page body");
        const transfer_timeouts& t = object.timeouts();
        EXPECT_EQ(std::vector<int>({t.resolve_ms, t.connect_ms, t.send_ms, t.receive_ms}), std::vector<int>(4, ms));
    }
    // -1 keeps the object's own
    http_request object;
    // Each phase gets a different value, so a reset to 15000 or to one shared value would show in
    // either check.
    object.set_timeouts(2000, 3000, 4000, 5000);
    web_request_options options = options_for("/page");
    options.request_object = &object;
    options.timeout_seconds = -1;
    EXPECT_EQ(web_request(options), "page body");
    EXPECT_EQ(object.timeouts().connect_ms, 3000);
    EXPECT_EQ(object.timeouts().receive_ms, 5000);
}

// The lower bound of 0.9 s shows the one-second limit was actually waited out. The upper bound of
// 10 s shows it ended well before the 15-second default.
TEST_F(WebRequest, OneSecondAgainstASilentServer) {
    web_request_options options = options_for(silent_path());
    options.timeout_seconds = 1;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(web_request(options), "");
    double took = seconds_since(start);
    EXPECT_EQ(options.status, 0);
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 10.0) << "the stall limit did not end the request";
}

// Every byte keeps the stall limit (15 s) away; the limit on the whole request ends it.
TEST_F(WebRequest, ADrippingServerIsLeftAtTheTotalLimit) {
    service.set_reply("/drip", dripping_reply());
    web_request_options options = options_for("/drip");
    // Confirms the default total limit before lowering it to 1500 ms, so the 1.4 to 10 s window
    // separates the total limit from the 15 s stall limit.
    EXPECT_EQ(options.total_timeout_ms, 15000) << "a look-up ends within 15 s";
    options.total_timeout_ms = 1500;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(web_request(options), "");
    double took = seconds_since(start);
    EXPECT_EQ(options.status, 0);
    EXPECT_GE(took, 1.4);
    EXPECT_LT(took, 10.0) << "the drip held the request past its total limit";
}

// The fake service acts as the proxy, and the request line carrying the absolute URL shows it was
// asked as one. Proxy-Authorization is expected only when proxy_user is non-empty and proxy_basic
// is true; an empty password still sends it. The first row's expected value is built from GBK
// bytes.
TEST_F(WebRequest, ProxyAuthorisationOnlyWithProxyUserAndFlag) {
    struct proxy_case {
        const char* what;
        std::string user;
        std::string password;
        bool basic;
        std::string expected;  // empty: no Proxy-Authorization
    };
    const proxy_case cases[] = {
        {"Basic from user and password (GBK bytes)", "张三"_gbk, "密"_gbk, true, "Basic 1cXI/TrD3A=="},
        {"plain ASCII", "user", "pass", true, "Basic dXNlcjpwYXNz"},
        {"an empty password", "user", "", true, "Basic dXNlcjo="},
        {"no user", "", "pass", true, ""},
        {"the flag off", "user", "pass", false, ""},
    };
    for (const proxy_case& c : cases) {
        SCOPED_TRACE(c.what);
        web_request_options options;
        // The address names a port where nothing listens: only the proxy is asked.
        options.url = "http://127.0.0.1:" + std::to_string(closed_port()) + "/via-proxy";
        options.proxy = service.host();
        options.proxy_user = c.user;
        options.proxy_password = c.password;
        options.proxy_basic = c.basic;
        web_request(options);
        logged_request request = service.last_request();
        EXPECT_EQ(request.request_line, "GET " + options.url + " HTTP/1.1");
        EXPECT_EQ(request.header("Proxy-Authorization"), c.expected);
        // the caller's header text never carries the credentials
        EXPECT_EQ(options.extra_headers.find("Proxy-Authorization"), std::string::npos);
    }
    // credentials without a proxy go nowhere
    web_request_options direct = options_for("/page");
    direct.proxy_user = "user";
    direct.proxy_password = "pass";
    web_request(direct);
    EXPECT_FALSE(service.last_request().has_header("Proxy-Authorization"));
}

// For an https URL the proxy receives a CONNECT carrying Proxy-Authorization. The cookies meant
// for the server must not appear on it, and the refused tunnel ends the call with an empty body.
TEST_F(WebRequest, HttpsThroughAProxyTunnelsWithTheCredentialsForTheProxyOnly) {
    web_request_options options;
    options.url = "https://127.0.0.1:" + std::to_string(closed_port()) + "/secret";
    options.proxy = service.host();
    options.proxy_user = "user";
    options.proxy_password = "pass";
    options.cookies = "sid=1";
    EXPECT_EQ(web_request(options), "");  // the fake proxy refuses the tunnel
    logged_request connect = service.last_request();
    EXPECT_EQ(connect.method, "CONNECT");
    EXPECT_EQ(connect.header("Proxy-Authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_FALSE(connect.has_header("Cookie")) << "the server's headers leaked to the proxy";
}

// A trickle under a 64 KiB cap must fail within 4 s. A body one byte over default_max_body_bytes
// fails. A body exactly at the cap is returned whole, so the cap itself is allowed. A reply with
// 2000 filler header lines of 52 bytes each, about 104,000 bytes, fails.
TEST_F(WebRequest, SizeCapsEndTheRequest) {
    fake_reply trickle;
    trickle.mode = reply_mode::trickle;
    service.set_reply("/trickle", trickle);
    web_request_options small_cap = options_for("/trickle");
    small_cap.max_body_bytes = 64 << 10;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(web_request(small_cap), "");
    EXPECT_EQ(small_cap.status, 0);
    EXPECT_LT(seconds_since(start), 4.0) << "the trickle ran to its end";

    fake_reply huge;
    huge.body = std::string(default_max_body_bytes + 1, 'h');
    service.set_reply("/huge", huge);
    web_request_options default_cap = options_for("/huge");
    EXPECT_EQ(web_request(default_cap), "");
    EXPECT_EQ(default_cap.status, 0);

    fake_reply just_fits;
    just_fits.body = std::string(64 << 10, 'f');
    service.set_reply("/fits", just_fits);
    web_request_options fits = options_for("/fits");
    fits.max_body_bytes = 64 << 10;
    EXPECT_EQ(web_request(fits).size(), std::size_t(64 << 10));

    fake_reply many_headers;
    many_headers.headers.assign(2000, "X-Filler: " + std::string(40, 'f'));
    service.set_reply("/headers", many_headers);
    web_request_options headers = options_for("/headers");
    EXPECT_EQ(web_request(headers), "");
    EXPECT_EQ(headers.status, 0);
}

// A connection closed before the promised Content-Length is reached is a failure, not a shortened
// body.
TEST_F(WebRequest, ABodyCutShortIsAFailure) {
    fake_reply cut;
    cut.mode = reply_mode::close_mid_body;
    cut.body = std::string(10000, 'c');
    service.set_reply("/cut", cut);
    web_request_options options = options_for("/cut");
    EXPECT_EQ(web_request(options), "");
    EXPECT_EQ(options.status, 0);
}

// The worker blocks on the silent path with a 60 s timeout. stop_worker must then return within 5
// s, after the worker's function has completed and set body to "".
TEST_F(WebRequest, AStoppedWorkerReturnsPromptly) {
    const std::string path = silent_path();
    std::atomic<bool> returned{false};
    std::string body = "unset";
    worker_ptr w = start_worker([&] {
        web_request_options options = options_for(path);
        options.timeout_seconds = 60;
        body = web_request(options);
        returned = true;
    });
    // Waiting until the service has logged the request makes sure the stop lands while web_request
    // is blocked, not before it starts.
    while (service.request_count() == 0)
        std::this_thread::sleep_for(10ms);
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(stop_worker(w, 10s));
    EXPECT_LT(seconds_since(start), 5.0);
    EXPECT_TRUE(returned);
    EXPECT_EQ(body, "");
}

// should_stop is checked while the request waits. The stopper thread sets the flag only once the
// request has been logged, and web_request must return empty well within 5 s.
TEST_F(WebRequest, TheCallersStopCheckEndsTheRequest) {
    std::atomic<bool> stop{false};
    web_request_options options = options_for(silent_path());
    options.should_stop = [&] { return stop.load(); };
    std::thread stopper([&] {
        while (service.request_count() == 0)
            std::this_thread::sleep_for(10ms);
        stop = true;
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(web_request(options), "");
    stopper.join();
    EXPECT_LT(seconds_since(start), 5.0);
}

// Uses http_request directly. set_option refuses the given ignore flags but accepts turning
// redirects off. A header or send without an open request is refused. open refuses a file: URL, an
// asynchronous open (third argument true) and an empty method, but accepts an upper-case "HTTP"
// scheme.
TEST(RequestObject, RefusesToIgnoreCertificatesAndNonWebAddresses) {
    http_request object;
    EXPECT_FALSE(object.set_option(request_option::ssl_error_ignore_flags, 0x3300));
    EXPECT_TRUE(object.set_option(request_option::enable_redirects, 0));
    EXPECT_FALSE(object.follows_redirects());
    EXPECT_FALSE(object.open("GET", "file:///etc/passwd"));
    EXPECT_FALSE(object.set_request_header("X", "1")) << "a header without an open request";
    EXPECT_FALSE(object.send());
    EXPECT_FALSE(object.open("GET", "http://127.0.0.1/", true)) << "asynchronous";
    EXPECT_FALSE(object.open("", "http://127.0.0.1/"));
    ASSERT_TRUE(object.open("GET", "HTTP://127.0.0.1/"));
    // header lines cannot be split or smuggled
    EXPECT_FALSE(object.set_request_header("X", "1\r\nInjected: yes"));
    EXPECT_FALSE(object.set_request_header("X Y", "1"));
    EXPECT_FALSE(object.set_request_header("", "1"));
    EXPECT_FALSE(object.set_request_header("X:Y", "1"));
    // A GBK value without line breaks is accepted, so a non-ASCII value is not refused.
    EXPECT_TRUE(object.set_request_header("X-Ok", "值"_gbk));
}

// A cookie string containing CRLF drops the Cookie header entirely. In extra_headers, the line
// ending in a bare LF does not let X-Injected2 through, while the valid X-Fine line before it
// still arrives.
TEST_F(WebRequest, AnInjectedHeaderNeverReachesTheServer) {
    web_request_options options = options_for("/page");
    options.cookies = "a=1\r\nX-Injected: yes";
    options.extra_headers = "X-Fine: 1\r\nX-Bad: a\nX-Injected2: yes";
    web_request(options);
    logged_request request = service.last_request();
    EXPECT_FALSE(request.has_header("X-Injected"));
    EXPECT_FALSE(request.has_header("X-Injected2"));
    EXPECT_FALSE(request.has_header("Cookie"));
    EXPECT_EQ(request.header("X-Fine"), "1");
}

// no_redirect from the first call stays set on the shared object, so the second call also stops at
// the 302, and the object's own status agrees.
TEST_F(WebRequest, AGivenObjectKeepsItsSettingsBetweenRequests) {
    service.set_reply("/to-page", redirect_reply(service.url("/page")));
    http_request object;
    web_request_options first = options_for("/to-page");
    first.request_object = &object;
    first.no_redirect = true;
    web_request(first);
    EXPECT_EQ(first.status, 302);
    // the object still does not follow, though this call does not ask
    web_request_options second = options_for("/to-page");
    second.request_object = &object;
    web_request(second);
    EXPECT_EQ(second.status, 302);
    EXPECT_EQ(object.status(), 302);
}

}  // namespace
