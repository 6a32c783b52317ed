/*
 * Helpers shared by the web tests. Each one works alone and keeps no state, wrapping the loopback
 * port finder, a fake reply's settings, the steady clock or plain string joining.
 */
#include "net_test_support.h"

#include "loopback_port.h"

int closed_port() {
    return free_loopback_port();
}

std::vector<std::string> lines_after_host(const logged_request& request) {
    std::vector<std::string> lines = request.headers;
    EXPECT_FALSE(lines.empty());
    // The guard keeps erase off an empty list once the expectation above has already failed.
    if (!lines.empty()) {
        // rfind from position 0 can only match at the start, so this checks a prefix.
        EXPECT_EQ(lines.front().rfind("Host: 127.0.0.1:", 0), 0u) << lines.front();
        lines.erase(lines.begin());
    }
    return lines;
}

fake_reply dripping_reply() {
    fake_reply drip;
    drip.mode = reply_mode::trickle;
    drip.trickle_piece = 1;
    drip.trickle_interval = std::chrono::milliseconds(500);
    return drip;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string crlf_joined(const std::vector<std::string>& lines) {
    std::string text;
    // The separator goes only between lines, so {"a","b"} gives a\r\nb, one line gives itself and
    // an empty list gives an empty string.
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r\n") + line;
    return text;
}
