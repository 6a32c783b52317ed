#pragma once
// Our HTTP request object: the operations of the system's request object (set the
// time-outs and a proxy, open, set headers, the redirect option, send, read the body,
// the headers and the status) over libcurl. A failing operation has no effect and says so
// only through its result; a send that fails leaves an empty body, no headers, status 0.
//
// Certificate errors are never ignored: the option that would ignore them is refused.
// The object's settings (time-outs, proxy, redirect option, limits) stay for every later
// request opened on it; open starts a new request (headers and response).
//
// One object belongs to one thread at a time. Bodies and texts are byte strings (GBK
// texts stay GBK).

#include "net/transfer.h"

#include <functional>
#include <string>
#include <vector>

// The options the object knows; an option's number is the one of the system's object.
enum class request_option : int {
    ssl_error_ignore_flags = 4,  // refused: certificates are always checked
    enable_redirects = 6,        // 0: do not follow redirects; other values: follow
};

// The proxy settings of set_proxy.
inline constexpr int proxy_setting_default = 0;
inline constexpr int proxy_setting_direct = 1;
inline constexpr int proxy_setting_proxy = 2;

class http_request {
public:
    http_request() = default;

    // Milliseconds for resolving, connecting, sending and receiving; a value of 0 or less
    // keeps that phase's current limit (no phase is ever unlimited).
    void set_timeouts(int resolve_ms, int connect_ms, int send_ms, int receive_ms);
    // Milliseconds for the whole exchange (default_total_timeout_ms until set); a value of
    // 0 or less keeps the current limit.
    void set_total_timeout(int total_ms);
    const transfer_timeouts& timeouts() const { return timeouts_; }

    // proxy_setting_proxy with "host:port": send through that HTTP proxy; the other
    // settings: connect directly.
    void set_proxy(int setting, const std::string& server = {});
    const std::string& proxy() const { return proxy_; }

    // Prepares a request (synchronous only). False, and no request, for an empty verb, an
    // address that is not http or https, or asynchronous.
    bool open(const std::string& verb, const std::string& url, bool asynchronous = false);

    // Adds a header line "name: value" to the opened request, in order; the same name may
    // come twice. A Proxy-Authorization header goes to the proxy only (dropped without a
    // proxy). False for a name that is not a token, a value holding CR, LF or NUL, or
    // when no request is open.
    bool set_request_header(const std::string& name, const std::string& value);

    // Only enable_redirects is accepted.
    bool set_option(request_option option, int value);
    bool follows_redirects() const { return follow_redirects_; }

    // Bodies larger than this fail the request (the default is default_max_body_bytes).
    void set_max_body_bytes(std::size_t bytes) { max_body_bytes_ = bytes; }
    // Asked while a request runs; true stops it (a stopped worker stops it anyway).
    void set_stop_check(std::function<bool()> should_stop) { should_stop_ = std::move(should_stop); }

    // Sends the opened request with the body (a text's bytes or bytes alike; empty: none)
    // and waits for the whole response. False when nothing was opened or the exchange
    // failed.
    bool send(const std::string& body = {});

    const std::string& response_body() const { return body_; }
    // The response's header lines (the status line not included), each ended by CR LF.
    std::string get_all_response_headers() const;
    int status() const { return status_; }

private:
    transfer_timeouts timeouts_;
    std::string proxy_;
    bool follow_redirects_ = true;
    std::size_t max_body_bytes_ = default_max_body_bytes;
    std::function<bool()> should_stop_;

    bool opened_ = false;
    std::string verb_;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<std::string> proxy_headers_;

    std::string body_;
    std::vector<std::string> response_headers_;
    int status_ = 0;
};
