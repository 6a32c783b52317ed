/*
 * Turns cell values into the texts shown for them: numbers, booleans, error codes, and dates,
 * times or elapsed times under a date format. Excel day numbers are mapped onto a count of days
 * from 1970 and then to a calendar date, allowing for the 29 February 1900 that Excel counts.
 */
#include "office/cell_value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr long long seconds_per_day = 24 * 60 * 60;
constexpr long long last_day_1900 = 2958465;  // 9999-12-31
// The 1904 system starts 1462 days later, so its last day number is smaller by that much.
constexpr long long last_day_1904 = last_day_1900 - 1462;

struct civil_date {
    int year, month, day;
};

// The date `days` after 1970-01-01 (proleptic Gregorian calendar).
civil_date civil_from_days(long long days) {
    // The count is shifted so that years begin in March, putting any leap day at the end of the
    // year; an era is a 400-year cycle of 146097 days.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long day_of_era = days - era * 146097;
    const long long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const long long mp = (5 * day_of_year + 2) / 153;
    const int day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2));
    return {year, month, day};
}

// Excel's day numbers: 1 is 1900-01-01 and 60 the 29 February 1900 that Excel counts; day 0
// reads as 1900-01-01. In the 1904 system day 0 is 1904-01-01.
civil_date excel_date(long long day, bool date_1904) {
    if (date_1904)
        return civil_from_days(day - 24107);  // 1904-01-01 is 24,107 days before 1970
    if (day == 60)
        return {1900, 2, 29};
    if (day == 0)
        return {1900, 1, 1};
    // Day 1 minus 25568 gives -25567, which is 1900-01-01. After day 60 one more day is taken off,
    // so day 61 gives -25508, which is 1900-03-01.
    return civil_from_days(day - (day < 60 ? 25568 : 25569));
}

}  // namespace

std::string number_cell_text(double value) {
    number_text_buffer buffer;
    return std::string(number_cell_text(value, buffer));
}

std::string_view number_cell_text(double value, number_text_buffer& buffer) {
    if (std::isnan(value))
        return "#NUM!";
    // Whole values below 1e15 are printed as integers, so 12345678901 stays whole rather than
    // taking an exponent.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<long long>(value)).ptr;
        return std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    }
    // At most "-1.23456789012345E-308".
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.15G", value);
    // snprintf returns the length it wanted, so the result is clamped to what fits in the buffer.
    return std::string_view(buffer.data(), std::min<std::size_t>(std::max(length, 0), buffer.size() - 1));
}

std::optional<std::string> date_cell_text(double value, const date_format& format, bool date_1904) {
    // The bound, one day past the last day, is checked before llround, so an overlarge value never
    // reaches the rounding.
    if (format.kind == date_kind::none || !std::isfinite(value) || value < 0 || value > last_day_1900 + 1.0)
        return std::nullopt;
    // The value is rounded to whole seconds before it is split into day and time: 1.5 gives 129600
    // seconds, which is day 1 at 12:00.
    const long long seconds = std::llround(value * seconds_per_day);
    const long long day = seconds / seconds_per_day;
    const long long second_of_day = seconds % seconds_per_day;
    if (day > (date_1904 ? last_day_1904 : last_day_1900))
        return std::nullopt;
    char buffer[48];
    const auto print = [&](const char* pattern, auto... values) {
        std::snprintf(buffer, sizeof buffer, pattern, values...);
        return std::string(buffer);
    };
    const int hour = static_cast<int>(second_of_day / 3600);
    const int minute = static_cast<int>(second_of_day / 60 % 60);
    const int second = static_cast<int>(second_of_day % 60);
    const std::string time =
        format.seconds ? print("%02d:%02d:%02d", hour, minute, second) : print("%02d:%02d", hour, minute);
    switch (format.kind) {
    case date_kind::date:
    case date_kind::date_time: {
        const civil_date date = excel_date(day, date_1904);
        const std::string text = print("%04d-%02d-%02d", date.year, date.month, date.day);
        return format.kind == date_kind::date ? text : text + " " + time;
    }
    case date_kind::time:
        return time;
    case date_kind::elapsed: {
        const int digits = format.elapsed_digits;
        // Elapsed units count from the whole number of seconds, days included, so the first unit
        // is not wrapped at 24 hours.
        const int second_shown = static_cast<int>(seconds % 60);
        const std::string tail = format.seconds ? print(":%02d", second_shown) : std::string();
        switch (format.elapsed_unit) {
        case u'h':
            // The width comes from `digits`: with 2 digits, 3600 seconds gives "01:00".
            return print("%0*lld:%02d", digits, seconds / 3600, static_cast<int>(seconds / 60 % 60)) + tail;
        case u'm':
            return print("%0*lld", digits, seconds / 60) + tail;
        default:
            return print("%0*lld", digits, seconds);
        }
    }
    case date_kind::none:
        break;
    }
    return std::nullopt;
}

std::string_view boolean_cell_text(bool value) {
    return value ? "TRUE" : "FALSE";
}

std::string_view error_cell_text(std::uint8_t code) {
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    default:
        return "#N/A";
    }
}
