#include "net/whole_file_read.h"

#include "net/header_text.h"
#include "net/url_parts.h"
#include "net/web_request.h"
#include "platform/logging.h"
#include "text/gbk_text.h"

#include <charconv>

namespace {

// Where the server said its body ends. With chunks libcurl fails an exchange whose closing
// chunk never came, and with a length one whose bytes fell short; a body with neither ends
// wherever the connection happened to close.
struct announced_end {
    bool chunked = false;
    std::optional<std::size_t> length;
};

bool is_chunked(const std::string& transfer_encoding) {
    // The codings are applied in order; the body's end is told by the last one alone.
    const std::vector<std::string> codings = split_text(transfer_encoding, ",");
    return !codings.empty() && gbk_equal_ignore_case(trim_blanks(codings.back()), "chunked");
}

announced_end end_of_body(const std::string& header_lines) {
    announced_end end;
    for (const std::string& line : split_text(header_lines, "\r\n")) {
        const std::string name = header_name(line);
        const std::string value = header_value(line);
        if (gbk_equal_ignore_case(name, "Transfer-Encoding")) {
            end.chunked = is_chunked(value);
            // A message with a transfer coding has no length of its own (HTTP/1.1).
            end.length.reset();
            return end;
        }
        if (!end.length && gbk_equal_ignore_case(name, "Content-Length")) {
            std::size_t length = 0;
            auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (error == std::errc() && stop == value.data() + value.size())
                end.length = length;
        }
    }
    return end;
}

}  // namespace

std::optional<std::string> read_whole_file(const whole_file_options& options) {
    web_request_options request;
    request.url = options.url;
    request.max_body_bytes = options.max_bytes;
    request.total_timeout_ms = options.total_timeout_ms;
    request.should_stop = options.should_stop;
    std::string body = web_request(request);

    // A failed exchange and an error status were logged with the exchange.
    if (request.status == 0 || request.status >= 400)
        return std::nullopt;
    const std::string host = url_host_for_log(options.url);
    if (request.status < 200 || request.status > 299 || body.empty()) {
        qCWarning(log_net, "download from %s: no file in the answer (status %d, %zu bytes)", host.c_str(),
                  request.status, body.size());
        return std::nullopt;
    }
    const announced_end end = end_of_body(request.response_headers);
    if (end.chunked)
        return body;
    if (!end.length || *end.length != body.size()) {
        qCWarning(log_net, "download from %s: %zu bytes arrived, the server announced %s", host.c_str(), body.size(),
                  end.length ? std::to_string(*end.length).c_str() : "no length");
        return std::nullopt;
    }
    return body;
}
