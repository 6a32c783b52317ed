#pragma once
// Date and time texts. The programs store moments as texts and compare those texts with
// each other, so every form here is part of what the database holds. All results are GBK.
//
// A moment is a local QDateTime; "now" comes from a process-wide clock that tests can pin.

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>
#include <string>

// Sets of patterns; a value outside 0..3 counts as chinese_style.
enum date_time_style : int {
    chinese_style = 0,  // "yyyy年MM月dd日 " "hh时mm分ss秒"
    dash_style = 1,     // "yyyy-MM-dd "     "hh:mm:ss"
    slash_style = 2,    // "yyyy/MM/dd "     "hh/mm/ss"
    compact_style = 3,  // "yyyyMMdd"        "hhmmss"
};

// Which patterns of the style are used; a value outside 0..5 counts as date_and_time.
enum date_time_part : int {
    date_and_time = 0,
    date_only = 1,  // the date pattern without its trailing blank
    month_and_day = 2,
    time_only = 3,
    hour_and_minute = 4,
    minute_and_second = 5,
};

// The current local date and time: the installed clock, or the system's.
QDateTime current_date_time();
// Installs the clock that current_date_time asks; an empty function restores the system's.
void set_clock(std::function<QDateTime()> clock);

// True when times are shown on the 24-hour clock (then "hh" reads as "HH").
bool locale_uses_24_hour_clock();
// Pins the answer of locale_uses_24_hour_clock; nullopt returns to the locale's.
void set_24_hour_clock_override(std::optional<bool> uses_24_hour);

// The date formatted with `date_pattern`, followed directly by the time formatted with
// `time_pattern`. Pattern letters: yyyy, yy, y; MM, M; dd, d in the date pattern and
// hh, h (12-hour clock), HH, H (24-hour), mm, m, ss, s in the time pattern; every other
// character is copied. A pattern shorter than 3 bytes gives nothing; an invalid moment
// gives the empty text. `force_24_hour` reads "hh" as "HH".
std::string apply_date_time_patterns(const QDateTime& moment, const std::string& date_pattern,
                                     const std::string& time_pattern, bool force_24_hour);

// The moment (now when none is given) in the patterns that `style` and `part` select.
std::string format_date_time(const std::optional<QDateTime>& moment = std::nullopt,
                             date_time_style style = chinese_style, date_time_part part = date_and_time);
// The same for now.
std::string format_date_time(date_time_style style, date_time_part part = date_and_time);

// "2024年2月3日" (no leading zeros), then "9时5分7秒" when the second is not 0, else
// "9时5分" when the minute is not 0, else "9时" when the hour is not 0, else nothing.
// Empty for an invalid moment.
std::string date_value_text(const QDateTime& moment);

// The duty date of a day: "2024年2月3日", no leading zeros; empty for an invalid date.
std::string duty_date_text(const QDate& date);
// "2024年02月03日" of the moment (now when none is given).
std::string padded_duty_date_text(const std::optional<QDateTime>& moment = std::nullopt);
// "2024/02/03" of the moment (now when none is given).
std::string stamp_date_text(const std::optional<QDateTime>& moment = std::nullopt);
// "hh:mm" of the moment (now when none is given); "HH:mm" on a 24-hour clock.
std::string clock_time_text(const std::optional<QDateTime>& moment = std::nullopt);
// "yyyy-MM-dd hh:mm:ss" of the moment (now when none is given); "HH" on a 24-hour clock.
std::string message_time_text(const std::optional<QDateTime>& moment = std::nullopt);
// The start, "-", the end.
std::string time_range_text(const std::string& start, const std::string& end);
