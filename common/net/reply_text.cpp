#include "net/reply_text.h"

#include "text/encoding.h"

std::string utf8_bytes_to_gbk(const std::string& bytes) {
    std::string_view text(bytes);
    if (std::size_t zero = text.find('\0'); zero != std::string_view::npos)
        text = text.substr(0, zero);
    return text.empty() ? std::string() : utf8_to_gbk(text);
}
