/*
 * Checks read_duty_date on GBK text made from UTF-8 cases. A date reads as year年month月day日 with
 * leading zeros allowed and anything after 日 ignored, and month and day are not checked against
 * the calendar. A missing part, a leading space, a space or sign before a number, a non-digit,
 * another separator or an oversized number gives no date.
 */
#include "text/duty_date_reading.h"

#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

struct reading_case {
    const char* text;  // UTF-8, converted to GBK
    bool read;
    int year, month, day;
};

TEST(ReadDutyDate, BothFormsAndWhatIsNoDate) {
    const reading_case cases[] = {
        {"2024年3月5日", true, 2024, 3, 5},
        {"2024年03月05日", true, 2024, 3, 5},
        {"2024年3月05日", true, 2024, 3, 5},
        {"2024年11月13日", true, 2024, 11, 13},
        // what the date box's general form may add after the day
        {"2024年3月5日8时", true, 2024, 3, 5},
        // numbers, not checked against the calendar
        {"2023年2月31日", true, 2023, 2, 31},
        {"2024年13月0日", true, 2024, 13, 0},
        // no date
        {"", false, 0, 0, 0},
        {"2024-03-05", false, 0, 0, 0},
        {"2024年3月5", false, 0, 0, 0},
        {"2024年3月日", false, 0, 0, 0},
        {"2024年月5日", false, 0, 0, 0},
        {"年3月5日", false, 0, 0, 0},
        {" 2024年3月5日", false, 0, 0, 0},
        {"2024年 3月5日", false, 0, 0, 0},
        {"2024年+3月5日", false, 0, 0, 0},
        {"2024年3月x日", false, 0, 0, 0},
        {"2024年99999999999月5日", false, 0, 0, 0},
        {"请假", false, 0, 0, 0},
    };
    for (const reading_case& c : cases) {
        const auto date = read_duty_date(utf8_to_gbk(c.text));
        // ASSERT stops at the first case whose outcome differs, so the field checks below run only
        // for read dates; the zeros of unread cases are never compared.
        ASSERT_EQ(date.has_value(), c.read) << c.text;
        if (date) {
            EXPECT_EQ(date->year, c.year) << c.text;
            EXPECT_EQ(date->month, c.month) << c.text;
            EXPECT_EQ(date->day, c.day) << c.text;
        }
    }
}

}  // namespace
