/*
 * Turns dates and times into GBK text by expanding runs of pattern letters into numbers.
 * format_date_time picks a row of patterns by style and part, rewrites hh to HH when the 24-hour
 * clock applies, and expands them. The current time comes from an installable clock, and the
 * 24-hour choice can be pinned; both settings share one mutex.
 */
#include "text/date_time_text.h"

#include "text/encoding.h"
#include "text/gbk_text.h"

#include <QLocale>

#include <array>
#include <cstdio>
#include <mutex>

namespace {

// Guards installed_clock and pinned_24_hour; every reader copies the value under it.
std::mutex settings_mutex;
std::function<QDateTime()> installed_clock;
std::optional<bool> pinned_24_hour;

struct style_patterns {
    std::string date, time, month_day, hour_minute, minute_second;
};

// Each row gives date, time, month-day, hour-minute and minute-second patterns; date patterns end
// in a blank that separates date from time.
const std::array<style_patterns, 4>& all_styles() {
    static const std::array<style_patterns, 4> styles = {{
        {"yyyy年MM月dd日 "_gbk, "hh时mm分ss秒"_gbk, "MM月dd日"_gbk, "hh时mm分"_gbk, "mm分ss秒"_gbk},
        {"yyyy-MM-dd ", "hh:mm:ss", "MM-dd", "hh:mm", "mm:ss"},
        {"yyyy/MM/dd ", "hh/mm/ss", "MM/dd", "hh/mm", "mm/ss"},
        {"yyyyMMdd", "hhmmss", "MMdd", "hhmm", "mmss"},
    }};
    return styles;
}

// Cuts ASCII blanks from both ends (the patterns hold no full-width blank).
std::string trim_ascii_blanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string number_text(int value, int width) {
    char buffer[16];
    // The width is a minimum: 5 at width 2 gives "05", while 123 at width 2 stays "123".
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// Replaces each run of a pattern letter by its value; `letter_value` answers for the
// letters that this kind of pattern knows (empty optional: copy the run unchanged).
template <typename LetterValue>
std::string expand_pattern(const std::string& pattern, LetterValue letter_value) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c >= 0x80) {  // a character beyond ASCII: none of its bytes is a letter
            // Stepping over the whole character keeps its later bytes from being read one by one
            // as pattern text.
            const std::size_t length = gbk_char_length(pattern, i);
            out.append(pattern, i, length);
            i += length;
            continue;
        }
        // A run is the repeated character, letter or not: "yyyy" gives run 4; what letter_value
        // refuses is copied unchanged.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == pattern[i])
            ++run;
        if (std::optional<std::string> value = letter_value(pattern[i], run))
            out += *value;
        else
            out.append(pattern, i, run);
        i += run;
    }
    return out;
}

std::string format_date_part(const QDate& date, const std::string& pattern) {
    return expand_pattern(pattern, [&](char letter, std::size_t run) -> std::optional<std::string> {
        // One letter prints the bare number, two or more pad to two digits: day 5 gives "5" or
        // "05".
        int width = run >= 2 ? 2 : 1;
        switch (letter) {
        case 'y':
            // Three or more y print the year at four digits; fewer print its last two, year 2005
            // giving "05" for yy.
            return run >= 3 ? number_text(date.year(), 4) : number_text(date.year() % 100, width);
        case 'M':
            return number_text(date.month(), width);
        case 'd':
            return number_text(date.day(), width);
        default:
            return std::nullopt;
        }
    });
}

std::string format_time_part(const QTime& time, const std::string& pattern, bool force_24_hour) {
    return expand_pattern(pattern, [&](char letter, std::size_t run) -> std::optional<std::string> {
        int width = run >= 2 ? 2 : 1;
        switch (letter) {
        case 'h':
            if (!force_24_hour) {
                int hour = time.hour() % 12;  // no AM/PM marker: afternoon reads 01..12 too
                return number_text(hour == 0 ? 12 : hour, width);
            }
            [[fallthrough]];
        // Prints 0 to 23; format_date_time reaches it by rewriting hh to HH, not through
        // force_24_hour.
        case 'H':
            return number_text(time.hour(), width);
        case 'm':
            return number_text(time.minute(), width);
        case 's':
            return number_text(time.second(), width);
        default:
            return std::nullopt;
        }
    });
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    // The next search starts past the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

QDateTime current_date_time() {
    std::function<QDateTime()> clock;
    {
        std::lock_guard lock(settings_mutex);
        // The clock is called after the lock is released, so a clock that itself reads or changes
        // these settings does not wait on the mutex held here.
        clock = installed_clock;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

void set_clock(std::function<QDateTime()> clock) {
    std::lock_guard lock(settings_mutex);
    installed_clock = std::move(clock);
}

bool locale_uses_24_hour_clock() {
    {
        std::lock_guard lock(settings_mutex);
        // A pinned value wins over the locale until set_24_hour_clock_override is given an empty
        // optional.
        if (pinned_24_hour)
            return *pinned_24_hour;
    }
    // The user's locale (LC_TIME / LANG) shows the 24-hour clock when its time format
    // writes the hour as "H" rather than "h".
    return QLocale::system().timeFormat(QLocale::ShortFormat).contains(QLatin1Char('H'));
}

void set_24_hour_clock_override(std::optional<bool> uses_24_hour) {
    std::lock_guard lock(settings_mutex);
    pinned_24_hour = uses_24_hour;
}

std::string apply_date_time_patterns(const QDateTime& moment, const std::string& date_pattern,
                                     const std::string& time_pattern, bool force_24_hour) {
    if (!moment.isValid())
        return {};
    std::string text;
    // Patterns shorter than three bytes, the empty one of a part that was not asked for among
    // them, add nothing.
    if (date_pattern.size() >= 3)
        text += format_date_part(moment.date(), date_pattern);
    if (time_pattern.size() >= 3)
        text += format_time_part(moment.time(), time_pattern, force_24_hour);
    return text;
}

std::string format_date_time(const std::optional<QDateTime>& moment, date_time_style style, date_time_part part) {
    const QDateTime when = moment ? *moment : current_date_time();
    // A style outside 0 to 3 formats as row 0.
    int style_index = style >= 0 && style <= 3 ? style : 0;
    const style_patterns& patterns = all_styles()[style_index];

    std::string date_pattern, time_pattern;
    switch (part) {
    case date_only:
        // Only date_only trims, so date_and_time keeps the blank between date and time.
        date_pattern = trim_ascii_blanks(patterns.date);
        break;
    case month_and_day:
        date_pattern = patterns.month_day;
        break;
    case time_only:
        time_pattern = patterns.time;
        break;
    case hour_and_minute:
        time_pattern = patterns.hour_minute;
        break;
    case minute_and_second:
        time_pattern = patterns.minute_second;
        break;
    default:  // date_and_time, and every value out of range
        date_pattern = patterns.date;
        time_pattern = patterns.time;
        break;
    }
    // The 24-hour choice is written into the pattern here, which is why apply_date_time_patterns
    // gets false: with it, 13:05 prints its hour as 13 instead of 01.
    if (locale_uses_24_hour_clock())
        replace_all(time_pattern, "hh", "HH");
    return apply_date_time_patterns(when, date_pattern, time_pattern, false);
}

std::string format_date_time(date_time_style style, date_time_part part) {
    return format_date_time(std::nullopt, style, part);
}

std::string date_value_text(const QDateTime& moment) {
    if (!moment.isValid())
        return {};
    const QTime time = moment.time();
    std::string text = duty_date_text(moment.date());
    // Trailing zero parts are dropped, inner ones kept, all unpadded: 9:30:00 adds 9时30分, 9:00:05
    // adds 9时0分5秒, midnight adds nothing.
    if (time.second() != 0)
        text += std::to_string(time.hour()) + "时"_gbk + std::to_string(time.minute()) + "分"_gbk +
                std::to_string(time.second()) + "秒"_gbk;
    else if (time.minute() != 0)
        text += std::to_string(time.hour()) + "时"_gbk + std::to_string(time.minute()) + "分"_gbk;
    else if (time.hour() != 0)
        text += std::to_string(time.hour()) + "时"_gbk;
    return text;
}

std::string duty_date_text(const QDate& date) {
    if (!date.isValid())
        return {};
    return std::to_string(date.year()) + "年"_gbk + std::to_string(date.month()) + "月"_gbk +
           std::to_string(date.day()) + "日"_gbk;
}

// The wrappers below each fix a style and a part; with no moment they format current_date_time(),
// so an installed clock applies.
std::string padded_duty_date_text(const std::optional<QDateTime>& moment) {
    return format_date_time(moment, chinese_style, date_only);
}

std::string stamp_date_text(const std::optional<QDateTime>& moment) {
    return format_date_time(moment, slash_style, date_only);
}

std::string clock_time_text(const std::optional<QDateTime>& moment) {
    return format_date_time(moment, dash_style, hour_and_minute);
}

std::string message_time_text(const std::optional<QDateTime>& moment) {
    return format_date_time(moment, dash_style, date_and_time);
}

std::string time_range_text(const std::string& start, const std::string& end) {
    return start + "-" + end;
}
