#include "office/number_formats.h"

namespace {

char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// [h], [mm], [ss]: elapsed time, counted as its letter.
char16_t elapsed_time_letter(std::u16string_view inside) {
    if (inside.empty())
        return 0;
    const char16_t letter = lower(inside.front());
    if (letter != u'h' && letter != u'm' && letter != u's')
        return 0;
    for (char16_t c : inside)
        if (lower(c) != letter)
            return 0;
    return letter;
}

}  // namespace

date_kind built_in_format_kind(std::uint16_t index) {
    switch (index) {
    case 14:
    case 15:
    case 16:
    case 17:
    // Chinese: yyyy"年"m"月", m"月"d"日", m-d-yy, yyyy"年"m"月"d"日" and their variants
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 36:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 57:
    case 58:
        return date_kind::date;
    case 18:
    case 19:
    case 20:
    case 21:
    case 45:
    case 46:
    case 47:
    // Chinese: h"时"mm"分", h"时"mm"分"ss"秒", with or without 上午/下午
    case 32:
    case 33:
    case 34:
    case 35:
    case 55:
    case 56:
        return date_kind::time;
    case 22:
        return date_kind::date_time;
    default:
        return date_kind::none;
    }
}

date_kind format_text_kind(std::u16string_view format) {
    int y = 0, m = 0, d = 0, h = 0, s = 0;
    const auto count = [&](char16_t c) {
        switch (lower(c)) {
        case u'y':
            ++y;
            break;
        case u'm':
            ++m;
            break;
        case u'd':
            ++d;
            break;
        case u'h':
            ++h;
            break;
        case u's':
            ++s;
            break;
        default:
            break;
        }
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c == u'"') {
            const std::size_t end = format.find(u'"', i + 1);
            i = end == std::u16string_view::npos ? format.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;  // the next character is shown, or pads: not a code
        } else if (c == u'[') {
            const std::size_t end = format.find(u']', i + 1);
            const std::size_t stop = end == std::u16string_view::npos ? format.size() : end;
            count(elapsed_time_letter(format.substr(i + 1, stop - i - 1)));
            i = stop;
        } else {
            count(c);
        }
    }
    if (y && m && d && h)
        return date_kind::date_time;
    if ((y && m) || (m && d))
        return date_kind::date;
    if ((h && m) || (m && s))
        return date_kind::time;
    return date_kind::none;
}
