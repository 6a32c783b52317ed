#pragma once
// Which number formats show a cell's number as a date, a time or both, and how: the
// built-in formats (those a workbook names by number alone, the Chinese ones among them)
// and the format texts of a workbook's FORMAT records.

#include <cstdint>
#include <string_view>

enum class date_kind : std::uint8_t {
    none,       // a number
    date,       // the day
    time,       // the time of day
    date_time,  // both
    elapsed,    // the time that passed, its largest unit without bound: [h]:mm, [mm]:ss
};

struct date_format {
    date_kind kind = date_kind::none;
    bool seconds = false;       // the format shows seconds
    char16_t elapsed_unit = 0;  // elapsed: u'h', u'm' or u's', the unit that counts on
    int elapsed_digits = 1;     // ... with at least this many digits ([hh] two)

    bool operator==(const date_format&) const = default;
};

// The format of built-in format `index`; none for a number format or an unknown index.
date_format built_in_date_format(std::uint16_t index);

// The format of a format text such as "yyyy-mm-dd", "h:mm:ss", "m/d/yy h:mm" or "[h]:mm".
// The letters y, m, d, h and s are codes where they stand as such, not inside quotes,
// after a backslash, in brackets (colours, locales, conditions) or in AM/PM; [h], [m] and
// [s] count elapsed time; aaa and aaaa name the day of the week. An m is minutes right after an hour or right before seconds
// (literals between them aside), else the month. Year, month or day and hours, minutes
// or seconds: both; only the former: a date; only the latter: a time, elapsed where the
// format counts it so.
date_format date_format_of_text(std::u16string_view format);
