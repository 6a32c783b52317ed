/*
 * Builds request header texts: the verb table, with out-of-range methods mapped to GET, a Base64
 * encoder, header-line parsing at the first colon, and add_default_headers, which appends the
 * standard lines a header text does not already contain.
 */
#include "net/header_text.h"

#include "net/marker_text.h"
#include "text/gbk_text.h"

namespace {

const char* const verbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
// Index of "POST" in verbs; only that method gets the Content-Type default.
constexpr int post_method = 1;

bool holds(const std::string& text, std::string_view part) {
    return gbk_find(text, part) != gbk_npos;
}

// Appends a line; an empty text takes the line alone.
void append_line(std::string& headers, const std::string& line) {
    if (!headers.empty())
        headers += "\r\n";
    headers += line;
}

}  // namespace

int normalised_method(int method) {
    // Both -1 and 8 give 0, that is "GET".
    return method < 0 || method > 7 ? 0 : method;
}

const char* method_verb(int method) {
    return verbs[normalised_method(method)];
}

std::string base64_encode(std::string_view bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters per started 3-byte group: 4 bytes reserve 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Each full group of three bytes becomes four 6-bit indexes, high bits first.
    for (; i + 3 <= bytes.size(); i += 3) {
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                         static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(alphabet[(group >> shift) & 0x3F]);
    }
    std::size_t left = bytes.size() - i;
    // One leftover byte "M" (0x4D) gives group 0x4D0000, then "T", "Q", "=", "=". Two leftover
    // bytes give three characters and one "=".
    if (left > 0) {
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left == 2)
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(alphabet[(group >> 18) & 0x3F]);
        out.push_back(alphabet[(group >> 12) & 0x3F]);
        out.push_back(left == 2 ? alphabet[(group >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::string header_name(const std::string& line) {
    std::size_t colon = gbk_find(line, ":");
    return colon == gbk_npos ? std::string() : trim_blanks(std::string_view(line).substr(0, colon));
}

std::string header_value(const std::string& line) {
    std::size_t colon = gbk_find(line, ":");
    return colon == gbk_npos ? std::string() : trim_blanks(std::string_view(line).substr(colon + 1));
}

void add_default_headers(std::string& headers, const std::string& url, int method, header_defaults kind) {
    if (!holds(headers, "Accept:"))
        append_line(headers, "Accept: */*");
    if (!holds(headers, "Referer:"))
        append_line(headers, "Referer: " + url);
    if (!holds(headers, "Accept-Language:"))
        append_line(headers, "Accept-Language: zh-cn");
    if (kind == header_defaults::request && !holds(headers, "User-Agent:"))
        append_line(headers, std::string("User-Agent: ") + default_user_agent);
    if (normalised_method(method) != post_method)
        return;
    // Lower-case names are mended before the check below, so an existing "content-type:" line is
    // found and not doubled. The fetch kind does no mending, so there a second line is added.
    if (kind == header_defaults::request)
        headers = replace_all_text(headers, "content-type", "Content-Type");
    if (!holds(headers, "Content-Type:"))
        append_line(headers, std::string("Content-Type: ") + form_content_type);
}
