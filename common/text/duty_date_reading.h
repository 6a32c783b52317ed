#pragma once
// Reading a duty date text back into its numbers. Duty dates are stored in two forms, with
// and without leading zeros ("2024年3月5日" and "2024年03月05日"); read as numbers, both name
// the same day, so whatever counts days reads them here instead of comparing texts.

#include <optional>
#include <string>

struct duty_date_numbers {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The year before the first "年", the month between it and the next "月", the day between
// that and the next "日", each a run of decimal digits (leading zeros allowed); anything may
// follow the "日". Nothing when a marker is missing or a part is not such a number. The
// numbers are not checked against the calendar. The text is GBK.
std::optional<duty_date_numbers> read_duty_date(const std::string& text);
