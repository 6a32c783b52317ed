#include "text/encoding.h"

#include "text/gbk_text.h"
#include "text/private_use_characters.h"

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

    // Converts all of `input` and appends it to `out`. Where a character cannot be
    // converted, `unconverted(input, left, out)` appends what stands for it and tells how
    // many input bytes it took; an input cut short at its end is `cut_short`.
    template <typename Unconverted>
    void run(std::string_view input, Unconverted unconverted, std::string_view cut_short, std::string& out) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char buffer[4096];
        char* in = const_cast<char*>(input.data());
        size_t in_left = input.size();
        while (in_left > 0) {
            char* dst = buffer;
            size_t dst_left = sizeof buffer;
            size_t rc = iconv(handle_, &in, &in_left, &dst, &dst_left);
            out.append(buffer, dst - buffer);
            if (rc != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            size_t taken = in_left;
            if (errno == EINVAL)
                out.append(cut_short);
            else  // EILSEQ: unmappable or not valid
                taken = unconverted(in, in_left, out);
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
size_t gb18030_sequence_length(const char* p, size_t left) {
    auto byte = [p](size_t i) { return static_cast<unsigned char>(p[i]); };
    auto lead = [](unsigned char c) { return c >= 0x81 && c <= 0xFE; };
    auto digit = [](unsigned char c) { return c >= 0x30 && c <= 0x39; };
    if (!lead(byte(0)) || left < 2)
        return 1;
    if (digit(byte(1)))
        return left >= 4 && lead(byte(2)) && digit(byte(3)) ? 4 : 1;
    return byte(1) >= 0x40 && byte(1) != 0x7F && byte(1) != 0xFF ? 2 : 1;
}
size_t utf16_sequence_length(const char* p, size_t left) {
    if (left < 2)
        return left;
    unsigned char high = static_cast<unsigned char>(p[1]);
    unsigned char next_high = left >= 4 ? static_cast<unsigned char>(p[3]) : 0;
    bool surrogate_pair = high >= 0xD8 && high <= 0xDB && next_high >= 0xDC && next_high <= 0xDF;
    return surrogate_pair ? 4 : 2;
}

// The programs' texts are read as GB18030, which gives every GBK code its GBK character
// but leaves out GBK's one single-byte character, the euro sign 0x80.
constexpr unsigned char gbk_euro = 0x80;

// A character of the Basic Multilingual Plane (no surrogate) appended in UTF-8, or in
// UTF-16LE.
void append_utf8_unit(char16_t unit, std::string& out) {
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out += {static_cast<char>(0xC0 | unit >> 6), static_cast<char>(0x80 | (unit & 0x3F))};
    } else {
        out += {static_cast<char>(0xE0 | unit >> 12), static_cast<char>(0x80 | (unit >> 6 & 0x3F)),
                static_cast<char>(0x80 | (unit & 0x3F))};
    }
}
void append_utf16le_unit(char16_t unit, std::string& out) {
    out += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
}

// What stands for a character of the programs' text that iconv cannot read: the euro sign
// for 0x80, a private-use character for the code our table gives it, "?" for bytes that are
// not a character. `append` writes a character in the output's form.
auto from_text_form(void (*append)(char16_t, std::string&)) {
    return [append](const char* in, size_t left, std::string& out) {
        if (static_cast<unsigned char>(*in) == gbk_euro) {
            append(u'\u20AC', out);
            return size_t{1};
        }
        if (const private_use_character* entry = private_use_of_text_code({in, left})) {
            append(entry->character, out);
            return size_t{4};
        }
        append(u'?', out);
        return gb18030_sequence_length(in, left);
    };
}

// "?" for each character that cannot be converted.
auto question_mark_for(size_t (*sequence_length)(const char*, size_t), std::string_view question_mark) {
    return [sequence_length, question_mark](const char* in, size_t left, std::string& out) {
        out.append(question_mark);
        return sequence_length(in, left);
    };
}

// The character at `p` of a UTF-8 or UTF-16LE input, when it is one of the private-use
// characters that iconv has no GB18030 (nor GBK) code for.
const private_use_character* private_use_in_utf8(const char* p, size_t left) {
    const auto byte = [p](size_t i) { return static_cast<unsigned char>(p[i]); };
    if ((byte(0) & 0xF0) != 0xE0 || utf8_sequence_length(p, left) != 3)
        return nullptr;
    return private_use_of_character((byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu));
}
const private_use_character* private_use_in_utf16le(const char* p, size_t left) {
    if (left < 2)
        return nullptr;
    return private_use_of_character(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

// What stands for a character that iconv cannot write into the programs' text (or, with
// `as_gbk`, into GBK): a private-use character of our table as its code there, "?" for any
// other.
auto private_use_or_question_mark(size_t (*sequence_length)(const char*, size_t),
                                  const private_use_character* (*private_use_at)(const char*, size_t), bool as_gbk) {
    return [sequence_length, private_use_at, as_gbk](const char* in, size_t left, std::string& out) {
        if (const private_use_character* entry = private_use_at(in, left)) {
            if (as_gbk)
                append_gbk_code(*entry, out);
            else
                append_text_code(*entry, out);
        } else {
            out.push_back('?');
        }
        return sequence_length(in, left);
    };
}

// GB18030 writes the euro sign in two bytes, A2 E3, where GBK has its single byte: the
// programs' texts keep GBK's, so that texts, settings and passwords written in GBK keep
// their bytes. (A2 E3 is the euro sign and nothing else, but only as a whole character.)
void write_euro_as_gbk(std::string& out, size_t from) {
    static constexpr std::string_view gb18030_euro = "\xA2\xE3";
    size_t found = out.find(gb18030_euro, from);
    if (found == std::string::npos)
        return;
    size_t kept = from;
    for (size_t at = from; at < out.size();) {
        const size_t length = gbk_char_length(out, at);
        if (std::string_view(out).substr(at, length) == gb18030_euro) {
            out[kept++] = static_cast<char>(gbk_euro);
        } else {
            std::memmove(out.data() + kept, out.data() + at, length);
            kept += length;
        }
        at += length;
    }
    out.resize(kept);
}

// Into the programs' texts every character goes as GB18030 writes it, the euro sign as GBK
// writes it, the private-use characters of our table in their codes; "?" for input that is
// not a character.
void append_as_text_form(converter& to_gb18030, std::string_view input, size_t (*sequence_length)(const char*, size_t),
                         const private_use_character* (*private_use_at)(const char*, size_t), std::string& out) {
    const size_t from = out.size();
    to_gb18030.run(input, private_use_or_question_mark(sequence_length, private_use_at, false), "?", out);
    write_euro_as_gbk(out, from);
}

converter& from_utf8_to_gb18030() {
    thread_local converter instance("GB18030", "UTF-8");
    return instance;
}
// GBK alone, for the texts as the programs held them before they knew GB18030.
converter& from_utf16_to_gbk() {
    thread_local converter instance("CP936//NOTRANSLIT", "UTF-16LE");
    return instance;
}
converter& from_utf16_to_gb18030() {
    thread_local converter instance("GB18030", "UTF-16LE");
    return instance;
}
converter& from_utf16_to_utf8() {
    thread_local converter instance("UTF-8", "UTF-16LE");
    return instance;
}
converter& from_utf8_to_utf16() {
    thread_local converter instance("UTF-16LE", "UTF-8");
    return instance;
}
converter& from_gb18030_to_utf16() {
    thread_local converter instance("UTF-16LE", "GB18030");
    return instance;
}
// The programs' texts and UTF-8 convert straight into each other: the same characters and
// the same "?" as through UTF-16, since each direction fails exactly where one of its two
// steps would.
converter& from_gb18030_to_utf8() {
    thread_local converter instance("UTF-8", "GB18030");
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
    append_as_text_form(from_utf8_to_gb18030(), utf8, utf8_sequence_length, private_use_in_utf8, out);
}

std::string utf16le_bytes(std::u16string_view wide) {
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    for (char16_t unit : wide) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

}  // namespace

std::u16string multibyte_to_wide(std::string_view text, int code_page) {
    static const std::string question_mark("?\0", 2);  // "?" in UTF-16LE
    std::string bytes;
    bytes.reserve(text.size() * 2 + 16);
    if (code_page == code_page_utf8)
        from_utf8_to_utf16().run(text, question_mark_for(utf8_sequence_length, question_mark), question_mark, bytes);
    else
        from_gb18030_to_utf16().run(text, from_text_form(append_utf16le_unit), question_mark, bytes);
    std::u16string wide(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return wide;
}

std::string wide_to_multibyte(std::u16string_view wide, int code_page) {
    const std::string bytes = utf16le_bytes(wide);
    std::string out;
    out.reserve(bytes.size() + 16);
    if (code_page == code_page_utf8)
        from_utf16_to_utf8().run(bytes, question_mark_for(utf16_sequence_length, "?"), "?", out);
    else
        append_as_text_form(from_utf16_to_gb18030(), bytes, utf16_sequence_length, private_use_in_utf16le, out);
    return out;
}

std::string gbk_to_utf8(std::string_view gbk) {
    if (is_ascii(gbk))
        return std::string(gbk);
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2 + 16);
    from_gb18030_to_utf8().run(gbk, from_text_form(append_utf8_unit), "?", out);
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

std::string gbk_only_form(std::string_view gbk) {
    if (is_ascii(gbk))
        return std::string(gbk);
    const std::string bytes = utf16le_bytes(multibyte_to_wide(gbk, code_page_gbk));
    std::string out;
    out.reserve(gbk.size());
    from_utf16_to_gbk().run(bytes, private_use_or_question_mark(utf16_sequence_length, private_use_in_utf16le, true),
                            "?", out);
    return out;
}
