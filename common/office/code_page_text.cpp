#include "office/code_page_text.h"

#include "text/encoding.h"

#include <cerrno>
#include <string>

namespace {

std::string iconv_name(int code_page) {
    switch (code_page) {
    case 367:
        return "ASCII";
    case 950:
        return "BIG5";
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

}  // namespace

code_page_text::code_page_text(int code_page) {
    if (code_page == 936) {
        gbk_ = true;
        return;
    }
    converter_ = iconv_open("UTF-16LE", iconv_name(code_page).c_str());
}

code_page_text::~code_page_text() {
    if (converter_ != reinterpret_cast<iconv_t>(-1))
        iconv_close(converter_);
}

void code_page_text::append_gbk(std::string_view bytes, std::string& out) {
    if (gbk_) {
        out.append(bytes);
        return;
    }
    for (char16_t unit : wide(bytes))
        gbk_characters_.utf16(unit, out);
    gbk_characters_.finish(out);
}

std::u16string code_page_text::wide(std::string_view bytes) {
    if (gbk_)
        return multibyte_to_wide(bytes, code_page_gbk);
    std::u16string wide;
    if (converter_ == reinterpret_cast<iconv_t>(-1)) {
        for (char c : bytes)
            wide.push_back(static_cast<unsigned char>(c));
        return wide;
    }
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char buffer[1024];
    while (in_left > 0) {
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t rc = iconv(converter_, &in, &in_left, &out, &out_left);
        const int error = errno;
        for (const char* p = buffer; p + 1 < out; p += 2)
            wide.push_back(
                static_cast<char16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8));
        if (rc != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // A byte the code page does not define, or a character cut off at the end.
        wide.push_back(u'?');
        ++in;
        --in_left;
    }
    return wide;
}
