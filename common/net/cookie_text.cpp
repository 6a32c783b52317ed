/*
 * Works on cookie texts as GBK byte strings. gather_set_cookies pulls the values out of a
 * response's Set-Cookie lines. merge_cookies strips blanks from the sent and received texts and
 * puts the received items first. It then adds the sent items whose names are new, drops items
 * ending in "=deleted" and removes repeats through distinct_items_of_text. Texts are walked
 * character by character, so a multibyte GBK character is handled as a whole.
 */
#include "net/cookie_text.h"

#include "net/marker_text.h"
#include "text/gbk_text.h"
#include "text/text_utils.h"

namespace {

// Blanks are tested only where a character starts, and a multibyte character is copied whole, so
// its second byte is not tested as a blank.
std::string without_blanks(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (std::size_t blank = blank_length_at(text, at)) {
            at += blank;
            continue;
        }
        std::size_t length = gbk_char_length(text, at);
        out.append(text, at, length);
        at += length;
    }
    return out;
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The output without its last `count` bytes (nothing left when it is shorter).
void drop_tail(std::string& text, std::size_t count) {
    text.resize(text.size() > count ? text.size() - count : 0);
}

}  // namespace

std::string cookie_name(const std::string& item) {
    std::size_t equals = gbk_find(item, "=");
    return trim_blanks(equals == gbk_npos ? std::string_view(item) : std::string_view(item).substr(0, equals));
}

bool has_cookie(const std::vector<std::string>& items, const std::string& name) {
    for (const std::string& item : items)
        if (cookie_name(item) == name)
            return true;
    return false;
}

std::string gather_set_cookies(const std::string& response_headers) {
    std::string cookies;
    bool any = false;
    for (const std::string& line : split_text(response_headers, "\r\n")) {
        if (text_before_separator(line, ": ") != "Set-Cookie")
            continue;
        // For "Set-Cookie: a=1; path=/" the text between "Set-Cookie:" and the first ";" is "
        // a=1", trimmed to "a=1"; a line without ";" keeps everything after the prefix.
        std::string value = gbk_find(line, ";") != gbk_npos ? text_between_markers(line, "Set-Cookie:", ";")
                                                            : replace_all_text(line, "Set-Cookie:", "");
        cookies += trim_blanks(value) + "; ";
        any = true;
    }
    if (any)
        drop_tail(cookies, 2);
    return cookies;
}

std::string merge_cookies(std::string& sent, std::string& received) {
    sent = without_blanks(sent);
    received = without_blanks(received);
    // Received items go first, so a fresh value wins over the one sent before: sent "a=1;b=2" and
    // received "a=3" merge to "a=3; b=2".
    std::vector<std::string> merged = split_text(received, ";");
    for (const std::string& old_item : split_text(sent, ";"))
        if (!has_cookie(merged, cookie_name(old_item)))
            merged.push_back(old_item);

    std::string text;
    bool any = false;
    for (const std::string& item : merged) {
        // A received "name=deleted" item is dropped here. The sent item of that name was already
        // skipped above, so the cookie leaves the result entirely.
        if (ends_with(item, "=deleted"))
            continue;
        text += item + "; ";
        any = true;
    }
    if (any)
        drop_tail(text, 2);
    // The merged text is written back, so the next merge starts from it.
    sent = distinct_items_of_text(text, "; ", true);
    return sent;
}

int split_into_characters(const std::string& text, std::vector<std::string>& characters) {
    characters.clear();
    for (std::size_t at = 0; at < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[at]);
        bool last = at + 1 == text.size();
        // The last byte counts alone, so a lead byte at the end is not paired with a trail byte
        // that is not there. Byte 0x80 itself also counts as one byte.
        std::size_t length = last                                   ? 1
                             : byte > 0x80                          ? gbk_char_length(text, at)
                             : byte == '\r' && text[at + 1] == '\n' ? 2
                                                                    : 1;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return static_cast<int>(characters.size());
}

std::string distinct_items_of_text(const std::string& text, const std::string& separator, bool split_at_separator) {
    std::vector<std::string> items;
    if (split_at_separator)
        items = split_text(text, separator);
    else
        split_into_characters(text, items);

    std::vector<std::string> taken;
    std::string out;
    for (const std::string& item : items) {
        // The first occurrence wins and later repeats are skipped.
        if (find_text_in_array(taken, item) != -1)
            continue;
        taken.push_back(item);
        out += item + separator;
    }
    // Removes the trailing separator; with no items the output stays empty.
    if (!taken.empty())
        drop_tail(out, separator.size());
    return out;
}
