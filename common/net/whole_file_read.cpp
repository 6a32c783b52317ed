#include "net/whole_file_read.h"

#include "net/header_text.h"
#include "net/web_request.h"
#include "text/gbk_text.h"

#include <charconv>

namespace {

// The Content-Length of the response's header lines; none when there is none (a chunked
// or closed-off body, whose end libcurl checks itself) or when it is not a number.
std::optional<std::size_t> announced_length(const std::string& header_lines) {
    for (const std::string& line : split_text(header_lines, "\r\n")) {
        if (!gbk_equal_ignore_case(header_name(line), "Content-Length"))
            continue;
        const std::string value = header_value(line);
        std::size_t length = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (error != std::errc() || end != value.data() + value.size())
            return std::nullopt;
        return length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_whole_file(const whole_file_options& options) {
    web_request_options request;
    request.url = options.url;
    request.max_body_bytes = options.max_bytes;
    request.should_stop = options.should_stop;
    std::string body = web_request(request);

    if (request.status < 200 || request.status > 299 || body.empty())
        return std::nullopt;
    if (auto length = announced_length(request.response_headers); length && *length != body.size())
        return std::nullopt;
    return body;
}
