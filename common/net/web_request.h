#pragma once
// One HTTP request with every option of the system's request: the answer's body as
// bytes, with status, headers and cookies as outputs. Failures are silent: an empty
// body, no headers, status 0 (the cookie merge still runs when it applies).
//
// Blocking and safe to call from any thread (each call has its own request object unless
// the caller hands one in). A worker that is asked to stop ends its request at once.

#include "net/http_request.h"

#include <functional>
#include <optional>
#include <string>

struct web_request_options {
    std::string url;        // also the Referer value
    int method = 0;         // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT
    std::string body_text;  // sent as its GBK bytes when body_bytes is empty
    // Given (even empty): sent as the Cookie header and, after a merge, the merged text.
    std::optional<std::string> cookies;
    std::string received_cookies;  // out: the response's cookies, or the merged text
    // In: header lines joined by CR LF. Out: the text as sent, default lines included.
    std::string extra_headers;
    std::string response_headers;  // out: the response's header lines, each ended by CR LF
    int status = 0;                // out
    bool no_redirect = false;
    std::string body_bytes;  // sent instead of body_text when not empty
    std::string proxy;       // "host:port"; empty: none
    // Seconds for each phase: n >= 1 gives n s; 0 and negatives give 15 s, except -1,
    // which keeps the request object's own limits.
    int timeout_seconds = 0;
    std::string proxy_user;
    std::string proxy_password;
    // Basic proxy authorisation from proxy_user and proxy_password, sent only when a proxy
    // and a user are given and this is true.
    bool proxy_basic = true;
    http_request* request_object = nullptr;  // the caller's object to use; it stays theirs
    bool auto_merge_cookies = true;          // merge the received cookies into given cookies

    // Ours: a body larger than this fails the request; the longest the whole request may
    // take (whatever timeout_seconds says of each phase); a stop check asked while it runs.
    std::size_t max_body_bytes = default_max_body_bytes;
    int total_timeout_ms = default_total_timeout_ms;
    std::function<bool()> should_stop;
};

inline constexpr int default_timeout_ms = 15000;

std::string web_request(web_request_options& options);
