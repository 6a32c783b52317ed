#pragma once
// The fetch: the request's twin with fewer options (no status, time-out setting, proxy
// credentials or request object). The address is taken apart into host, port and path,
// the agent travels apart from the header text, and the response headers come raw, the
// status line included. It has the same time-outs (15 s a phase, 15 s in all) and body cap
// as the request, speaks only http and https, and fails silently: an empty body.

#include "net/transfer.h"

#include <functional>
#include <optional>
#include <string>

struct web_fetch_options {
    std::string url;                     // https when it begins "https://" in any case, else http
    int method = 0;                      // the request's table; 0 sends no body at all
    std::string body_text;               // its GBK bytes, when a body is sent and body_bytes is empty
    std::optional<std::string> cookies;  // sent as a Cookie line when not empty
    std::string received_cookies;        // out
    // In: header lines joined by CR LF. Out: as sent, default lines included (never a
    // User-Agent line: a caller's User-Agent line stays and also names the agent).
    std::string extra_headers;
    // Out: the raw headers, status line included, lines ended by CR LF and a blank line;
    // empty when they exceed max_fetch_header_chars or no response came.
    std::string response_headers;
    bool no_redirect = false;
    std::string body_bytes;  // in-out: receives body_text's bytes when it was empty
    // "host:port" of an HTTP proxy, for the fetch's own scheme.
    std::string proxy;
    bool auto_merge_cookies = true;

    // Ours: as in web_request_options.
    std::size_t max_body_bytes = default_max_body_bytes;
    int total_timeout_ms = default_total_timeout_ms;
    std::function<bool()> should_stop;
};

inline constexpr int default_fetch_timeout_ms = 15000;

// The raw headers fit a buffer of 5000 characters with its closing zero.
inline constexpr std::size_t max_fetch_header_chars = 4999;

// The agent a fetch announces: the caller's User-Agent line (cut case-sensitively, else
// the value after the first ":" of the whole text when a line in another case names it),
// or the default agent.
std::string fetch_agent(const std::string& extra_headers);

std::string web_fetch(web_fetch_options& options);
