#include "text/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// One converter per direction and thread: iconv descriptors carry shift state and are
// not safe to share between threads.
class converter {
public:
    converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert this pair of code pages");
    }
    ~converter() { iconv_close(handle_); }
    converter(const converter&) = delete;
    converter& operator=(const converter&) = delete;

    // Converts all of `input` and appends it to `out`; whenever a character cannot be
    // converted, `replacement` goes out in its place and `skip(input, left)` tells how many
    // input bytes it took.
    template <typename Skip>
    void run(std::string_view input, std::string_view replacement, Skip skip, std::string& out) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char buffer[4096];
        char* in = const_cast<char*>(input.data());
        size_t in_left = input.size();
        while (in_left > 0) {
            char* dst = buffer;
            size_t dst_left = sizeof buffer;
            size_t rc = iconv(handle_, &in, &in_left, &dst, &dst_left);
            out.append(buffer, dst - buffer);
            if (rc != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ (unmappable or invalid) or EINVAL (cut short at the end)
            size_t taken = errno == EINVAL ? in_left : skip(in, in_left);
            out.append(replacement);
            in += taken;
            in_left -= taken;
        }
    }

private:
    iconv_t handle_;
};

// How many input bytes one "?" stands for when the character at `p` cannot be converted:
// the bytes of that one character, never the bytes of the characters that follow it.
size_t utf8_sequence_length(const char* p, size_t left) {
    unsigned char c = static_cast<unsigned char>(*p);
    size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    size_t taken = 1;
    while (taken < n && taken < left && (static_cast<unsigned char>(p[taken]) & 0xC0) == 0x80)
        ++taken;
    return taken;
}
size_t gbk_sequence_length(const char* p, size_t left) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x81 || c > 0xFE || left < 2)
        return 1;
    unsigned char second = static_cast<unsigned char>(p[1]);
    return second >= 0x40 && second <= 0xFE && second != 0x7F ? 2 : 1;
}
size_t utf16_sequence_length(const char* p, size_t left) {
    if (left < 2)
        return left;
    unsigned char high = static_cast<unsigned char>(p[1]);
    unsigned char next_high = left >= 4 ? static_cast<unsigned char>(p[3]) : 0;
    bool surrogate_pair = high >= 0xD8 && high <= 0xDB && next_high >= 0xDC && next_high <= 0xDF;
    return surrogate_pair ? 4 : 2;
}

converter& to_wide(int code_page) {
    thread_local converter from_utf8("UTF-16LE", "UTF-8");
    thread_local converter from_gbk("UTF-16LE", "CP936");
    return code_page == code_page_utf8 ? from_utf8 : from_gbk;
}
converter& from_wide(int code_page) {
    thread_local converter to_utf8("UTF-8", "UTF-16LE");
    thread_local converter to_gbk("CP936//NOTRANSLIT", "UTF-16LE");
    return code_page == code_page_utf8 ? to_utf8 : to_gbk;
}

// GBK and UTF-8 convert straight into each other: the same characters and the same "?"
// as through UTF-16, since each direction fails exactly where one of its two steps would.
converter& gbk_to_utf8_converter() {
    thread_local converter instance("UTF-8", "CP936");
    return instance;
}
converter& utf8_to_gbk_converter() {
    thread_local converter instance("CP936//NOTRANSLIT", "UTF-8");
    return instance;
}

// Both code pages keep ASCII as it is.
bool is_ascii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// The work space of utf8_to_gbk_each, kept by each thread from call to call.
struct joined_texts {
    std::string joined;
    std::string converted;
    std::vector<std::size_t> places;  // of the texts joined
};

void append_utf8_as_gbk(std::string_view utf8, std::string& out) {
    utf8_to_gbk_converter().run(utf8, "?", utf8_sequence_length, out);
}

}  // namespace

std::u16string multibyte_to_wide(std::string_view text, int code_page) {
    auto skip = code_page == code_page_utf8 ? utf8_sequence_length : gbk_sequence_length;
    static const std::string question_mark("?\0", 2);  // "?" in UTF-16LE
    std::string bytes;
    bytes.reserve(text.size() * 2 + 16);
    to_wide(code_page).run(text, question_mark, skip, bytes);
    std::u16string wide(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return wide;
}

std::string wide_to_multibyte(std::u16string_view wide, int code_page) {
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    for (char16_t unit : wide) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    std::string out;
    out.reserve(bytes.size() + 16);
    from_wide(code_page).run(bytes, "?", utf16_sequence_length, out);
    return out;
}

std::string gbk_to_utf8(std::string_view gbk) {
    if (is_ascii(gbk))
        return std::string(gbk);
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2 + 16);
    gbk_to_utf8_converter().run(gbk, "?", gbk_sequence_length, out);
    return out;
}

std::string utf8_to_gbk(std::string_view utf8) {
    if (is_ascii(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    append_utf8_as_gbk(utf8, out);
    return out;
}

void utf8_to_gbk_each(std::span<const std::string_view> utf8, std::span<std::string> gbk) {
    // The texts that are not ASCII go through the converter as one text, each followed by
    // a NUL: a NUL ends any character cut short before it, just as the end of the text
    // would, and comes out as a NUL, so the converted text splits back where it was
    // joined. A text that holds a NUL of its own is converted alone.
    thread_local joined_texts work;
    work.joined.clear();
    work.places.clear();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const std::string_view text = utf8[i];
        if (is_ascii(text)) {
            gbk[i].assign(text);
        } else if (std::memchr(text.data(), '\0', text.size())) {
            gbk[i] = utf8_to_gbk(text);
        } else {
            work.joined += text;
            work.joined += '\0';
            work.places.push_back(i);
        }
    }
    if (work.places.empty())
        return;
    work.converted.clear();
    append_utf8_as_gbk(work.joined, work.converted);
    const std::string_view converted = work.converted;
    std::size_t from = 0;
    for (std::size_t place : work.places) {
        const std::size_t end = converted.find('\0', from);
        gbk[place].assign(converted.substr(from, end - from));
        from = end + 1;
    }
}
