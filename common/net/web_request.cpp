/*
 * Drives an http_request object in a fixed order: limits and proxy are set, the request is opened,
 * headers are added and the body is sent. Only after that are the body, headers and status read
 * back into the options. The object is either a local one for this call or the caller's; the stop
 * check is cleared from it after sending.
 */
#include "net/web_request.h"

#include "net/cookie_text.h"
#include "net/header_text.h"
#include "text/gbk_text.h"

#include <algorithm>
#include <climits>

namespace {

void apply_timeouts(http_request& request, int timeout_seconds) {
    if (timeout_seconds == -1)
        return;
    // Seconds are widened before multiplying and then clamped, so 3,000,000 s gives INT_MAX ms
    // instead of overflowing; 0 and negatives other than -1 give 15000 ms.
    long long ms = timeout_seconds >= 1 ? static_cast<long long>(timeout_seconds) * 1000 : default_timeout_ms;
    int t = static_cast<int>(std::min<long long>(ms, INT_MAX));
    request.set_timeouts(t, t, t, t);
}

void send_header_lines(http_request& request, const std::string& headers) {
    // Text without CR LF is one header line; multi-line text is split, and empty lines, such as
    // one left by a trailing CR LF, are skipped.
    if (gbk_find(headers, "\r\n") == gbk_npos) {
        request.set_request_header(header_name(headers), header_value(headers));
        return;
    }
    for (const std::string& line : split_text(headers, "\r\n"))
        if (!line.empty())
            request.set_request_header(header_name(line), header_value(line));
}

}  // namespace

std::string web_request(web_request_options& options) {
    const int method = normalised_method(options.method);
    http_request own;
    http_request& request = options.request_object ? *options.request_object : own;

    apply_timeouts(request, options.timeout_seconds);
    request.set_total_timeout(options.total_timeout_ms);
    if (!options.proxy.empty())
        request.set_proxy(proxy_setting_proxy, options.proxy);
    request.open(method_verb(method), options.url);
    // The credential is base64 of 'user:password', set after open like every other header.
    if (!options.proxy.empty() && !options.proxy_user.empty() && options.proxy_basic)
        request.set_request_header("Proxy-Authorization",
                                   "Basic " + base64_encode(options.proxy_user + ":" + options.proxy_password));
    if (options.no_redirect)
        request.set_option(request_option::enable_redirects, 0);
    add_default_headers(options.extra_headers, options.url, method, header_defaults::request);
    // A given but empty cookie text still sends a Cookie header.
    if (options.cookies)
        request.set_request_header("Cookie", *options.cookies);
    send_header_lines(request, options.extra_headers);

    request.set_max_body_bytes(options.max_body_bytes);
    request.set_stop_check(options.should_stop);
    // body_text goes out only when body_bytes is empty.
    request.send(!options.body_bytes.empty() ? options.body_bytes : options.body_text);
    request.set_stop_check({});  // a caller's object must not keep this call's check

    // These are read after send whatever happened: a failed request gives an empty body, no
    // headers and status 0, and the cookie merge below still runs.
    std::string body = request.response_body();
    options.response_headers = request.get_all_response_headers();
    options.status = request.status();
    options.received_cookies = gather_set_cookies(options.response_headers);
    if (options.auto_merge_cookies && options.cookies)
        options.received_cookies = merge_cookies(*options.cookies, options.received_cookies);
    return body;
}
