#pragma once
// The texts that both attendance panels write and read back (GBK): the attendance mark
// and the duty time.

#include <string>

// "√" when the "出勤" button is checked, else "×" when "未出勤" is, else empty.
std::string attendance_mark(bool attended, bool not_attended);

// The duty time of a start and an end: "start-end", or the start alone while there is no
// end yet, as check-in writes it, so that check-out later appends "-end" to a single
// hyphen.
std::string duty_time_text(const std::string& start, const std::string& end);

// A stored duty time in the two boxes: the text before the first "-" and the text after
// the last "-" (a middle time is dropped); without a "-", the whole text and nothing.
struct duty_time_parts {
    std::string start;
    std::string end;
};
duty_time_parts split_duty_time(const std::string& duty_time);
