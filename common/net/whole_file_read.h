#pragma once
// The whole-file read over HTTP that the self-update downloads with: a GET through
// web_request whose answer counts only when it arrived whole: a 2xx status, a body that is
// not empty and whose end the server made known, either by a length (exactly that many
// bytes arrived) or by chunks (the closing chunk arrived). A body that simply stops when
// the connection closes may have been cut anywhere and is refused. Anything else gives no
// bytes at all, never a part of a file.

#include "net/transfer.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

struct whole_file_options {
    std::string url;  // http or https only; certificates are checked
    std::size_t max_bytes = default_max_body_bytes;
    // The longest the whole download may take; the stall limits hold besides.
    int total_timeout_ms = default_total_timeout_ms;
    // Asked while the download runs; true ends it as a failure (a stopped worker too).
    std::function<bool()> should_stop;
};

std::optional<std::string> read_whole_file(const whole_file_options& options);
