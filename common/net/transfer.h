#pragma once
// One HTTP exchange over libcurl: the code that both the request object and the fetch
// send through. It speaks http and https only (redirects too, and from https only to
// https), checks certificates, bounds every phase in time, caps what it receives and can
// be stopped. A failure of any kind gives an empty result: no body, no headers, status 0.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The whole exchange's limit unless a caller sets another: a look-up or a fetch that the
// user waits for ends within 15 s, however the server sends its answer.
inline constexpr int default_total_timeout_ms = 15000;

// Milliseconds for each phase. Resolving and connecting (TLS and a proxy's tunnel
// included) share one limit, their sum; sending and receiving are stall limits: the
// exchange fails when no byte moves for that long. A server that sends a byte now and then
// never trips a stall limit, so the whole exchange has a limit of its own as well.
struct transfer_timeouts {
    int resolve_ms = 15000;
    int connect_ms = 60000;
    int send_ms = 30000;
    int receive_ms = 30000;
    int total_ms = default_total_timeout_ms;
};

inline constexpr std::size_t default_max_body_bytes = 32u << 20;    // 32 MiB
inline constexpr std::size_t default_max_header_bytes = 64u << 10;  // 64 KiB, all responses
inline constexpr long max_redirects = 5;

struct transfer_request {
    std::string verb = "GET";
    std::string url;
    // Header lines "Name: value" (or "Name;" for an empty value) in the order they go out.
    // libcurl adds only Host, Content-Length and, for a proxy, its own proxy lines.
    std::vector<std::string> headers;
    // Lines for the proxy only (never for the server, nor inside a tunnel).
    std::vector<std::string> proxy_headers;
    std::string body;   // sent when not empty (never for HEAD); a POST always sends it
    std::string proxy;  // "host:port" of an HTTP proxy; empty: a direct connection
    std::string agent;  // the User-Agent when the headers name none; empty: none
    bool follow_redirects = true;
    transfer_timeouts timeouts;
    std::size_t max_body_bytes = default_max_body_bytes;
    std::size_t max_header_bytes = default_max_header_bytes;
    // Asked while the exchange runs; true ends it at once as a failure. A worker that is
    // asked to stop ends it too, without this.
    std::function<bool()> should_stop;
};

struct transfer_result {
    bool completed = false;
    int status = 0;
    std::string status_line;                // of the last response, without CR LF
    std::vector<std::string> header_lines;  // of the last response, without CR LF
    std::string body;
    int error = 0;  // libcurl's code when the exchange failed
};

transfer_result run_transfer(const transfer_request& request);

// True for a header line that may go out: a name of token characters, a ":" (or the ";"
// of an empty header) and a value without CR, LF or NUL.
bool is_sendable_header_line(const std::string& line);
