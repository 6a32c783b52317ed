/*
 * Turns the panels' controls into the stored attendance texts and splits them back. The mark comes
 * from the two buttons, and the duty time is built from two boxes or split into two.
 */
#include "attendance/attendance_texts.h"

#include "text/date_time_text.h"
#include "text/encoding.h"
#include "text/text_utils.h"

std::string attendance_mark(bool attended, bool not_attended) {
    if (attended)
        return "√"_gbk;
    if (not_attended)
        return "×"_gbk;
    return {};
}

// Example: start "8:00" with an empty end gives "8:00"; with a non-empty end the text comes from
// time_range_text.
std::string duty_time_text(const std::string& start, const std::string& end) {
    return end.empty() ? start : time_range_text(start, end);
}

duty_time_parts split_duty_time(const std::string& duty_time) {
    // Example: "8:00" has no "-" and gives {"8:00", ""}, while "8:00-17:30" gives {"8:00",
    // "17:30"}.
    if (duty_time.find('-') == std::string::npos)
        return {duty_time, {}};
    return {text_before_separator(duty_time, "-"), text_after_last_separator(duty_time, "-")};
}
