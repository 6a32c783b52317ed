/*
 * Tables of URLs check the address helpers: url_host, url_port and url_path, the web-scheme
 * checks, and percent_encode. Each table row gives an input and the exact expected output, so a
 * failure message names the row. Hosts come back lower-cased, while paths keep their case.
 * Addresses without a scheme are read as a host followed by a path, and ports default by scheme.
 */
#include "net/url_parts.h"

#include <gtest/gtest.h>

namespace {

// labels is left empty for most rows. When set, it is the label count tested against the
// four-label host a.b.example.com.
struct host_case {
    const char* url;
    bool domain_only;
    bool keep_port;
    std::optional<int> labels;
    const char* expected;
};

// On a.b.example.com the label counts work like this without domain_only: 0 gives two labels
// ("example.com"), 1 gives three, and 2 or more gives the whole host. domain_only keeps one label
// fewer, so 0 gives "com". A single-label host is returned whole either way.
TEST(UrlHost, Table) {
    const host_case cases[] = {
        // scheme in capitals, three labels in mixed case, a port and a path
        {"HTTP://Www.Example.COM:8080/A/b", false, false, {}, "www.example.com"},
        {"HTTP://Www.Example.COM:8080/A/b", false, true, {}, "www.example.com:8080"},
        {"HTTP://Www.Example.COM:8080/A/b", true, false, {}, "example.com"},
        {"HTTP://Www.Example.COM:8080/A/b", true, true, {}, "example.com:8080"},
        {"https://img.example.net/h.jpg", false, false, {}, "img.example.net"},
        // no scheme: the host before the path
        {"pic.example.org/head/1.png", false, false, {}, "pic.example.org"},
        {"pic.example.org", false, false, {}, "pic.example.org"},
        {"localhost", true, false, {}, "localhost"},
        // a query right after the host stays with it: there is no "/" before it
        {"http://h.example.com?x=1", false, false, {}, "h.example.com?x=1"},
        {"", false, false, {}, ""},
        // label counts on a host of four labels
        {"http://a.b.example.com/x", true, false, 0, "com"},
        {"http://a.b.example.com/x", false, false, 0, "example.com"},
        {"http://a.b.example.com/x", true, false, 1, "example.com"},
        {"http://a.b.example.com/x", false, false, 1, "b.example.com"},
        {"http://a.b.example.com/x", false, false, 2, "a.b.example.com"},
        {"http://a.b.example.com/x", false, false, 9, "a.b.example.com"},
        {"https://a.b.example.com:81/x", false, true, 0, "example.com:81"},
        {"https://a.b.example.com:81/x", false, false, 0, "example.com"},
        {"http://single", false, false, 0, "single"},
        {"http://single", true, false, 0, "single"},
    };
    // The message prints every input, with -1 standing for a label count that was not given.
    for (const host_case& c : cases)
        EXPECT_EQ(url_host(c.url, c.domain_only, c.keep_port, c.labels), c.expected)
            << c.url << " domain_only=" << c.domain_only << " keep_port=" << c.keep_port
            << " labels=" << c.labels.value_or(-1);
}

TEST(UrlPort, Table) {
    // An https scheme, in any case, defaults to 443; http and scheme-less addresses default to 80.
    // An explicit port wins.
    const std::pair<const char*, int> cases[] = {
        {"https://img.example.net/h.jpg", 443},
        {"HTTPS://img.example.net", 443},
        {"http://img.example.net/h.jpg", 80},
        {"img.example.net/h.jpg", 80},
        {"http://img.example.net:81/h.jpg", 81},
        {"https://img.example.net:8443", 8443},
        // what atoi makes of what follows the last ":"
        {"http://img.example.net:/x", 0},
        {"http://img.example.net:12ab/x", 12},
    };
    for (const auto& [url, port] : cases)
        EXPECT_EQ(url_port(url), port) << url;
}

TEST(UrlPath, Table) {
    // The path keeps its case, query and fragment. A missing path becomes "/".
    const std::pair<const char*, const char*> cases[] = {
        {"http://img.example.net", "/"},
        {"http://img.example.net/", "/"},
        {"http://Img.Example.net/P/q?x=1", "/P/q?x=1"},
        {"http://img.example.net:8080/P/q?x=1#f", "/P/q?x=1#f"},
        // a query without a "/" after the host is dropped
        {"http://img.example.net?x=1", "/"},
        {"img.example.net/a/B", "/a/B"},
        {"https://img.example.net/head/1.jpg", "/head/1.jpg"},
    };
    for (const auto& [url, path] : cases)
        EXPECT_EQ(url_path(url), path) << url;
}

TEST(WebUrl, OnlyHttpAndHttpsAreWebAddresses) {
    EXPECT_TRUE(is_web_url("http://a/"));
    EXPECT_TRUE(is_web_url("HTTPS://a/"));
    // The scheme must be http or https, in any case, followed by "//". "http:/a" and "https:a"
    // therefore fail, as do scheme-less addresses.
    for (const char* url : {"ftp://a/", "file:///etc/passwd", "gopher://a", "a/b", "", "http:/a", "https:a"})
        EXPECT_FALSE(is_web_url(url)) << url;
    for (const char* url : {"ftp://a/", "file:///etc/passwd", "dict://a:1/"})
        EXPECT_TRUE(names_other_scheme(url)) << url;
    for (const char* url : {"http://a/", "HTTPS://a/", "a/b", "a.b/c?u=http://x"})
        EXPECT_FALSE(names_other_scheme(url)) << url;
}

// Only letters, digits and "-._~" are kept. Every other byte becomes "%" and two upper-case hex
// digits, and multi-byte characters are encoded one byte at a time.
TEST(PercentEncode, OnlyUnreservedBytesStay) {
    EXPECT_EQ(percent_encode("123456"), "123456");
    EXPECT_EQ(percent_encode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(percent_encode("1&name=2#x y"), "1%26name%3D2%23x%20y");
    EXPECT_EQ(percent_encode("a+b/c?d%"), "a%2Bb%2Fc%3Fd%25");
    EXPECT_EQ(percent_encode("\xE4\xB8\xAD\r\n"), "%E4%B8%AD%0D%0A");
    EXPECT_EQ(percent_encode(""), "");
}

}  // namespace
