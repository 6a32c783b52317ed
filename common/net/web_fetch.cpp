/*
 * Turns the fetch options into one transfer_request, runs it through run_transfer and copies the
 * result back into the options. The address is rebuilt from url_host, url_port and url_path. The
 * header text is completed with default lines and cookies, then split into lines. Afterwards the
 * raw headers, the received cookies and the body become the outputs. An address that fails the
 * checks returns an empty body before any request, leaving every out field as it was.
 */
#include "net/web_fetch.h"

#include "net/cookie_text.h"
#include "net/header_text.h"
#include "net/marker_text.h"
#include "net/url_parts.h"
#include "text/gbk_text.h"

namespace {

bool is_host_name(const std::string& host) {
    if (host.empty())
        return false;
    // url_host has already lower-cased the host, so only lower-case letters are accepted; any
    // other byte, such as '@' or '[', rejects the address.
    for (unsigned char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'))
            return false;
    return true;
}

std::string raw_headers(const transfer_result& result) {
    if (!result.completed)
        return {};
    std::string text = result.status_line + "\r\n";
    for (const std::string& line : result.header_lines)
        text += line + "\r\n";
    text += "\r\n";
    // The limit includes the closing blank line: longer text gives no headers at all rather than a
    // cut copy.
    return text.size() > max_fetch_header_chars ? std::string() : text;
}

}  // namespace

std::string fetch_agent(const std::string& extra_headers) {
    // The search ignores case; the cut below does not, so a line such as 'user-agent: x' falls
    // through to header_value.
    if (gbk_find(extra_headers, "User-Agent:", 0, true) == gbk_npos)
        return default_user_agent;
    // CR LF is appended so that a User-Agent line at the very end still has an end marker.
    std::string agent = trim_blanks(text_between_markers(extra_headers + "\r\n", "User-Agent:", "\r\n"));
    return agent.empty() ? header_value(extra_headers) : agent;
}

std::string web_fetch(web_fetch_options& options) {
    const int method = normalised_method(options.method);
    const bool secure = is_web_url(options.url) && (options.url[4] | 0x20) == 's';
    // The address is taken apart and put together again; whatever does not make an http
    // or https address of a plain host name is not fetched.
    if (names_other_scheme(options.url))
        return {};
    const std::string host = url_host(options.url);
    if (!is_host_name(host))
        return {};
    int port = url_port(options.url);
    if (port <= 0 || port > 65535)
        port = secure ? 443 : 80;

    transfer_request request;
    request.verb = method_verb(method);
    request.url = (secure ? "https://" : "http://") + host + ":" + std::to_string(port) + url_path(options.url);
    request.agent = fetch_agent(options.extra_headers);
    request.proxy = options.proxy;
    request.follow_redirects = !options.no_redirect;
    request.timeouts = {default_fetch_timeout_ms, default_fetch_timeout_ms, default_fetch_timeout_ms,
                        default_fetch_timeout_ms, options.total_timeout_ms};
    request.max_body_bytes = options.max_body_bytes;
    request.should_stop = options.should_stop;

    // The defaults are added to the caller's own text, which is why extra_headers comes back as
    // sent.
    add_default_headers(options.extra_headers, options.url, method, header_defaults::fetch);
    if (options.cookies && !options.cookies->empty()) {
        // A cookie text that already carries 'Cookie:' goes in as it is. The leading CR LF does no
        // harm on empty header text, because empty lines are dropped below.
        bool own_prefix = gbk_find(*options.cookies, "Cookie:") != gbk_npos;
        options.extra_headers += (own_prefix ? "\r\n" : "\r\nCookie: ") + *options.cookies;
    }
    for (const std::string& line : split_text(options.extra_headers, "\r\n"))
        if (!line.empty())
            request.headers.push_back(line);

    if (method != 0) {
        // body_bytes is filled in place, which makes it an output too.
        if (options.body_bytes.empty())
            options.body_bytes = options.body_text;
        request.body = options.body_bytes;
    }

    transfer_result result = run_transfer(request);
    // A failed exchange gives empty headers and so no gathered cookies, but the merge with given
    // cookies still runs.
    options.response_headers = raw_headers(result);
    options.received_cookies = gather_set_cookies(options.response_headers);
    if (options.auto_merge_cookies && options.cookies)
        options.received_cookies = merge_cookies(*options.cookies, options.received_cookies);
    return std::move(result.body);
}
