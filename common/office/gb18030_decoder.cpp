#include "office/gb18030_decoder.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

// One per thread: an iconv descriptor carries state and is not safe to share.
class gb18030_converter {
public:
    gb18030_converter() : handle_(iconv_open("UTF-16LE", "GB18030")) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert GB18030 to UTF-16");
    }
    ~gb18030_converter() { iconv_close(handle_); }
    gb18030_converter(const gb18030_converter&) = delete;
    gb18030_converter& operator=(const gb18030_converter&) = delete;

    iconv_t handle() const { return handle_; }

private:
    iconv_t handle_;
};

void append_units(const char* bytes, const char* end, std::u16string& out) {
    for (; bytes + 1 < end; bytes += 2)
        out.push_back(
            static_cast<char16_t>(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8));
}

}  // namespace

std::u16string utf16_of_gb18030(std::string_view text) {
    thread_local gb18030_converter converter;
    std::u16string wide;
    wide.reserve(text.size());
    iconv(converter.handle(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char buffer[4096];
    while (in_left > 0) {
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t rc = iconv(converter.handle(), &in, &in_left, &out, &out_left);
        const int error = errno;
        append_units(buffer, out, wide);
        if (rc != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // EILSEQ: the byte at `in` starts no character, but for GBK's single byte of the
        // euro sign, which the programs' texts keep; EINVAL: the last one is cut off.
        const bool euro = error == EILSEQ && static_cast<unsigned char>(*in) == 0x80;
        wide.push_back(euro ? u'\u20AC' : u'?');
        const std::size_t taken = error == EINVAL ? in_left : 1;
        in += taken;
        in_left -= taken;
    }
    return wide;
}
