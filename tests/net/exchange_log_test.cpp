// What a failed HTTP exchange leaves in the log: the address's host and port, and libcurl's
// reason or the server's status; never the path or the query, which may hold a YY number.
// A host that keeps failing the same way (every member of a list looked up at a service
// that is down) is logged once, until it answers again.

#include "log_capture.h"
#include "net/web_request.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string secret = "Zq7secret";

std::string get(const std::string& url) {
    web_request_options request;
    request.url = url;
    return web_request(request);
}

TEST(exchange_log, a_failed_exchange_logs_the_host_and_libcurls_reason_not_the_address) {
    const std::string host = "127.0.0.1:" + std::to_string(closed_port());
    log_capture log;
    get("http://" + host + "/profile/" + secret + "?yy=" + secret);
    // A warning, or a debug message should an earlier test of this process have met the same
    // closed port: which one is the next test's matter.
    const std::vector<log_line> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << log.all();
    EXPECT_EQ(lines.front().category, "staff.net");
    EXPECT_TRUE(holds(lines.front().text, "GET " + host + " failed")) << lines.front().text;
    EXPECT_TRUE(holds(lines.front().text, ": Couldn't connect to server (curl error 7)")) << lines.front().text;
    EXPECT_FALSE(holds(log.all(), secret)) << log.all();
}

TEST(exchange_log, a_host_failing_the_same_way_is_logged_once_until_it_answers) {
    fake_profile_service service;
    fake_reply busy;
    busy.status = 503;
    service.set_reply("/busy", busy);
    fake_reply page;
    page.body = "page";
    service.set_reply("/page", page);
    const std::string host = "127.0.0.1:" + std::to_string(service.port());
    const std::string said = "GET " + host + " failed: the server answered with status 503";

    log_capture log;
    for (int i = 0; i < 3; ++i)
        get(service.url("/busy"));
    EXPECT_EQ(log.texts("staff.net"), std::vector<std::string>{said});
    EXPECT_EQ(log.texts("staff.net", QtDebugMsg).size(), 2u) << log.all();

    get(service.url("/page"));
    get(service.url("/busy"));
    EXPECT_EQ(log.texts("staff.net"), (std::vector<std::string>{said, said}));
}

}  // namespace
