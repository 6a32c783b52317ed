/*
 * Decides whether an Excel number format shows a date, a time, both, or elapsed time. codes_of
 * scans the format for runs of y, m, d, h and s, elapsed codes such as [h], and aaa as a day name.
 * It passes over quoted text, escaped and padding characters, other bracketed parts and AM/PM
 * markers. date_format_of_text then judges from those runs alone, and built_in_date_format sends a
 * built-in index's format text down the same path.
 */
#include "office/number_formats.h"

#include <vector>

namespace {

// Only ASCII letters change, so characters such as 年 compare as they stand.
char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool is_code_letter(char16_t c) {
    return c == u'y' || c == u'm' || c == u'd' || c == u'h' || c == u's';
}

// One run of a code letter: "yyyy", "mm", or an elapsed "[h]".
struct code {
    char16_t letter;
    int count;
    bool elapsed;
};

// [h], [mm], [ss]: elapsed time, counted as its letter.
bool elapsed_code(std::u16string_view inside, code& out) {
    if (inside.empty())
        return false;
    const char16_t letter = lower(inside.front());
    if (letter != u'h' && letter != u'm' && letter != u's')
        return false;
    for (char16_t c : inside)
        if (lower(c) != letter)
            return false;
    out = {letter, static_cast<int>(inside.size()), true};
    return true;
}

// `start` must already be lowercase, since only `text` is lowered.
bool starts_with_no_case(std::u16string_view text, std::u16string_view start) {
    if (text.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (lower(text[i]) != start[i])
            return false;
    return true;
}

// The codes of a format text, in order: what is shown as it stands is passed over.
std::vector<code> codes_of(std::u16string_view format) {
    std::vector<code> codes;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = lower(format[i]);
        if (c == u'"') {
            const std::size_t end = format.find(u'"', i + 1);
            // An unclosed quote runs to the end; otherwise i stops on the closing quote, which the
            // loop then steps past.
            i = end == std::u16string_view::npos ? format.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;  // the next character is shown, or pads: not a code
        } else if (c == u'[') {
            const std::size_t end = format.find(u']', i + 1);
            const std::size_t stop = end == std::u16string_view::npos ? format.size() : end;
            code elapsed;
            if (elapsed_code(format.substr(i + 1, stop - i - 1), elapsed))
                codes.push_back(elapsed);
            i = stop;
        } else if (c == u'a' && starts_with_no_case(format.substr(i), u"am/pm")) {
            // Skipping the marker keeps its m from counting as a month or a minute; i lands on the
            // marker's last character, which the loop then passes.
            i += 4;
        } else if (c == u'a' && starts_with_no_case(format.substr(i), u"a/p")) {
            i += 2;
        } else if (c == u'a' && starts_with_no_case(format.substr(i), u"aaa")) {
            // the name of the day of the week (星期二), as dddd gives it in English
            while (i + 1 < format.size() && lower(format[i + 1]) == u'a')
                ++i;
            // Counted as dddd, so it makes the format a date.
            codes.push_back({u'd', 4, false});
        } else if (is_code_letter(c)) {
            // A letter right after the same letter lengthens the run: "yyyy" gives y counted 4,
            // while "m/m" gives two runs. format[i - 1] exists because some code was pushed
            // before. An elapsed run is never lengthened.
            if (!codes.empty() && !codes.back().elapsed && codes.back().letter == c && lower(format[i - 1]) == c)
                ++codes.back().count;
            else
                codes.push_back({c, 1, false});
        }
    }
    return codes;
}

}  // namespace

date_format built_in_date_format(std::uint16_t index) {
    switch (index) {
    case 14:
    case 30:
        return date_format_of_text(u"m/d/yy");
    case 15:
        return date_format_of_text(u"d-mmm-yy");
    case 16:
        return date_format_of_text(u"d-mmm");
    case 17:
        return date_format_of_text(u"mmm-yy");
    case 18:
        return date_format_of_text(u"h:mm AM/PM");
    case 19:
        return date_format_of_text(u"h:mm:ss AM/PM");
    case 20:
        return date_format_of_text(u"h:mm");
    case 21:
        return date_format_of_text(u"h:mm:ss");
    case 22:
        return date_format_of_text(u"m/d/yy h:mm");
    case 45:
        return date_format_of_text(u"mm:ss");
    case 46:
        // Codes [h], mm, ss: mm follows h, so it is minutes. With no date code this is elapsed
        // time by h counted 1, with seconds.
        return date_format_of_text(u"[h]:mm:ss");
    case 47:
        return date_format_of_text(u"mmss.0");
    // Chinese
    case 27:
    case 36:
    case 50:
    case 52:
    case 57:
        return date_format_of_text(u"yyyy\"年\"m\"月\"");
    case 28:
    case 29:
    case 51:
    case 53:
    case 54:
    case 58:
        return date_format_of_text(u"m\"月\"d\"日\"");
    case 31:
        return date_format_of_text(u"yyyy\"年\"m\"月\"d\"日\"");
    case 32:
        return date_format_of_text(u"h\"时\"mm\"分\"");
    case 33:
        return date_format_of_text(u"h\"时\"mm\"分\"ss\"秒\"");
    case 34:
    case 55:
        // 上午/下午 holds no code letter and is not read as an AM/PM marker; the codes h and mm alone
        // make this a time.
        return date_format_of_text(u"上午/下午h\"时\"mm\"分\"");
    case 35:
    case 56:
        return date_format_of_text(u"上午/下午h\"时\"mm\"分\"ss\"秒\"");
    default:
        return {};
    }
}

date_format date_format_of_text(std::u16string_view format) {
    const std::vector<code> codes = codes_of(format);
    bool has_date = false, has_time = false, seconds = false;
    const code* elapsed = nullptr;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const code& c = codes[i];
        // The first elapsed code gives the result its letter and count.
        if (c.elapsed && !elapsed)
            elapsed = &c;
        switch (c.letter) {
        case u'y':
        case u'd':
            has_date = true;
            break;
        case u'h':
            has_time = true;
            break;
        case u's':
            has_time = seconds = true;
            break;
        case u'm': {
            // Neighbours are taken from the list of codes, not from the text, so "h:mm" counts its
            // mm as minutes despite the colon. In "m/d/yy h:mm" the first m is a month and the
            // last is minutes.
            const bool minutes = c.elapsed || (i > 0 && codes[i - 1].letter == u'h') ||
                                 (i + 1 < codes.size() && codes[i + 1].letter == u's');
            (minutes ? has_time : has_date) = true;
            break;
        }
        default:
            break;
        }
    }
    // A date code outranks everything else: "d [h]" is a date with time. Seconds are kept only
    // when there is a time.
    if (has_date)
        return {has_time ? date_kind::date_time : date_kind::date, has_time && seconds};
    // "[mm]:ss" gives elapsed time by m counted 2, with seconds.
    if (elapsed)
        return {date_kind::elapsed, seconds, elapsed->letter, elapsed->count};
    if (has_time)
        return {date_kind::time, seconds};
    return {};
}
