#include "office/code_page_text.h"

#include "text/private_use_characters.h"

#include <cerrno>
#include <string>

namespace {

std::string iconv_name(int code_page) {
    switch (code_page) {
    case 367:
        return "ASCII";
    case 950:
        return "BIG5";
    case gb18030_code_page:
        return "GB18030";
    case 1361:
        return "JOHAB";
    case 10000:
    case 32768:
        return "MACINTOSH";
    case 32769:
        return "CP1252";
    default:
        return "CP" + std::to_string(code_page);
    }
}

// ASCII and whole GBK characters only: bytes that GB18030 reads as the same characters.
bool is_plain_gbk(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80)
            continue;
        if (lead == 0x80 || lead == 0xFF || i + 1 == bytes.size())
            return false;
        const auto trail = static_cast<unsigned char>(bytes[++i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
    }
    return true;
}

void append_units(const char* bytes, const char* end, std::u16string& out) {
    for (; bytes + 1 < end; bytes += 2)
        out.push_back(
            static_cast<char16_t>(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8));
}

void append_character(char32_t character, std::u16string& out) {
    if (character < 0x10000) {
        out.push_back(static_cast<char16_t>(character));
    } else {
        out.push_back(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF)));
    }
}

}  // namespace

code_page_text::code_page_text(int code_page) : gbk_(code_page == 936), gb18030_(code_page == gb18030_code_page) {
    converter_ = iconv_open("UTF-16LE", iconv_name(code_page).c_str());
}

code_page_text::~code_page_text() {
    if (converter_ != reinterpret_cast<iconv_t>(-1))
        iconv_close(converter_);
}

void code_page_text::append(std::string_view bytes, std::string& out) {
    if (gbk_ && is_plain_gbk(bytes)) {
        out.append(bytes);
        return;
    }
    for (char16_t unit : wide(bytes))
        characters_.utf16(unit, out);
    characters_.finish(out);
}

std::u16string code_page_text::wide(std::string_view bytes) {
    std::u16string wide;
    if (converter_ == reinterpret_cast<iconv_t>(-1)) {
        for (char c : bytes)
            wide.push_back(static_cast<unsigned char>(c));
        return wide;
    }
    char buffer[1024];
    // The character the converter may still hold, before whatever comes next.
    const auto flush = [&] {
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        iconv(converter_, nullptr, nullptr, &out, &out_left);
        append_units(buffer, out, wide);
    };
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    while (in_left > 0) {
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t rc = iconv(converter_, &in, &in_left, &out, &out_left);
        const int error = errno;
        append_units(buffer, out, wide);
        if (rc != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // A byte the code page does not define, or a character cut off at the end. But
        // iconv's GB18030 lacks GBK's single byte of the euro sign and the codes that the
        // programs' texts give the private-use characters of code page 936, and its code page
        // 936 lacks the GBK codes those characters had: these read as in a text of plain
        // GBK, as the characters that GB18030 gives them.
        flush();
        const std::string_view rest(in, in_left);
        const private_use_character* text_code = gb18030_ ? private_use_of_text_code(rest) : nullptr;
        const private_use_character* gbk_code = gbk_ ? private_use_of_gbk_code(rest) : nullptr;
        std::size_t taken = 1;
        if (error != EILSEQ) {
            wide.push_back(u'?');
        } else if (gb18030_ && static_cast<unsigned char>(*in) == 0x80) {
            wide.push_back(u'\u20AC');
        } else if (text_code) {
            wide.push_back(text_code->character);
            taken = 4;
        } else if (gbk_code) {
            append_character(gbk_code->gbk_code_now, wide);
            taken = 2;
        } else {
            wide.push_back(u'?');
        }
        in += taken;
        in_left -= taken;
    }
    flush();
    return wide;
}

std::u16string utf16_of_gb18030(std::string_view text) {
    thread_local code_page_text programs_text(gb18030_code_page);
    return programs_text.wide(text);
}
