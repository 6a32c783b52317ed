/*
 * Keeps the object's settings (time-outs, proxy, redirect and size limits, stop check) apart from
 * the current request (verb, address, header lines) and the last response. open resets the request
 * and response, set_request_header fills the two header lists, and send copies everything into a
 * transfer_request for run_transfer. The result is stored only when the transfer completed.
 * Headers and send are refused until open succeeds.
 */
#include "net/http_request.h"

#include "net/url_parts.h"
#include "text/gbk_text.h"

void http_request::set_timeouts(int resolve_ms, int connect_ms, int send_ms, int receive_ms) {
    // A value of 0 or less keeps that phase's limit: set_timeouts(0, 5000, -1, 0) changes only the
    // connect limit.
    auto keep_or_take = [](int& phase, int ms) {
        if (ms > 0)
            phase = ms;
    };
    keep_or_take(timeouts_.resolve_ms, resolve_ms);
    keep_or_take(timeouts_.connect_ms, connect_ms);
    keep_or_take(timeouts_.send_ms, send_ms);
    keep_or_take(timeouts_.receive_ms, receive_ms);
}

void http_request::set_total_timeout(int total_ms) {
    if (total_ms > 0)
        timeouts_.total_ms = total_ms;
}

void http_request::set_proxy(int setting, const std::string& server) {
    // Any setting other than proxy_setting_proxy clears the server, so the direct and default
    // settings both connect directly.
    proxy_ = setting == proxy_setting_proxy ? server : std::string();
}

bool http_request::open(const std::string& verb, const std::string& url, bool asynchronous) {
    opened_ = false;
    headers_.clear();
    proxy_headers_.clear();
    body_.clear();
    response_headers_.clear();
    status_ = 0;
    // The previous request and response are cleared before the checks, so a refused open leaves
    // nothing open.
    if (asynchronous || verb.empty() || !is_web_url(url))
        return false;
    verb_ = verb;
    url_ = url;
    opened_ = true;
    return true;
}

bool http_request::set_request_header(const std::string& name, const std::string& value) {
    if (!opened_)
        return false;
    // An empty value goes out as "Name:" (libcurl's form for it is "Name;").
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    // A name holding ":" or ";" is refused, since either would make the line read as a different
    // name or value.
    if (name.find_first_of(":;") != std::string::npos || !is_sendable_header_line(line))
        return false;
    // Proxy credentials are kept apart so that send passes them on only when a proxy is set.
    if (gbk_equal_ignore_case(name, "Proxy-Authorization"))
        proxy_headers_.push_back(std::move(line));
    else
        headers_.push_back(std::move(line));
    return true;
}

bool http_request::set_option(request_option option, int value) {
    if (option != request_option::enable_redirects)
        return false;
    follow_redirects_ = value != 0;
    return true;
}

bool http_request::send(const std::string& body) {
    body_.clear();
    response_headers_.clear();
    status_ = 0;
    if (!opened_)
        return false;
    transfer_request request;
    request.verb = verb_;
    request.url = url_;
    request.headers = headers_;
    if (!proxy_.empty())
        request.proxy_headers = proxy_headers_;
    request.body = body;
    request.proxy = proxy_;
    request.follow_redirects = follow_redirects_;
    request.timeouts = timeouts_;
    request.max_body_bytes = max_body_bytes_;
    request.should_stop = should_stop_;
    transfer_result result = run_transfer(request);
    // A transfer that did not complete leaves the body, headers and status as cleared above.
    if (!result.completed)
        return false;
    body_ = std::move(result.body);
    response_headers_ = std::move(result.header_lines);
    status_ = result.status;
    return true;
}

std::string http_request::get_all_response_headers() const {
    std::string text;
    for (const std::string& line : response_headers_)
        text += line + "\r\n";
    return text;
}
