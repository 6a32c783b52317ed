// The texts of numbers, dates and times, and which formats make a number a date.

#include "office/cell_value_text.h"
#include "office/number_formats.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberCellText, WholeNumbersWithoutFractionOrExponent) {
    const std::pair<double, const char*> cases[] = {
        {13812345678.0, "13812345678"},  // a phone number stays whole
        {0, "0"},
        {-0.0, "0"},
        {-7, "-7"},
        {123456789012345.0, "123456789012345"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},  // 15 significant digits, as Excel keeps them
        {1.0 / 3, "0.333333333333333"},
        {-2.25, "-2.25"},
        {1e20, "1E+20"},
        {1234567890123456789.0, "1.23456789012346E+18"},
        {1e-7, "1E-07"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(number_cell_text(value), text) << value;
}

// The forms of a date, a time, both and elapsed time, whatever the format's own letters.
TEST(NumberCellText, DatesAndTimes) {
    const date_format date{date_kind::date};
    const date_format time_hm{date_kind::time}, time_hms{date_kind::time, true};
    const date_format both_hm{date_kind::date_time}, both_hms{date_kind::date_time, true};
    const date_format hours{date_kind::elapsed, false, u'h'}, hours_seconds{date_kind::elapsed, true, u'h'};
    const date_format two_digit_hours{date_kind::elapsed, false, u'h', 2};
    const date_format minutes_seconds{date_kind::elapsed, true, u'm', 2}, seconds{date_kind::elapsed, true, u's'};
    struct date_case {
        double value;
        date_format format;
        bool date_1904;
        const char* text;  // nullptr: no date, the number is shown
    };
    const date_case cases[] = {
        {45356, date, false, "2024-03-05"},
        {45356.75, date, false, "2024-03-05"},
        {45356.99999, date, false, "2024-03-05"},
        {45356.999999, date, false, "2024-03-06"},  // rounded to the second first
        {45356.75, both_hms, false, "2024-03-05 18:00:00"},
        {45356.75, both_hm, false, "2024-03-05 18:00"},
        {45356 + 59.0 / 1440 + 59.0 / 86400, both_hm, false, "2024-03-05 00:59"},  // seconds not shown: cut
        {45356.75, time_hms, false, "18:00:00"},
        {45356.75, time_hm, false, "18:00"},
        {0.999999999, time_hms, false, "00:00:00"},  // never 24:00:00
        {2.5, time_hms, false, "12:00:00"},          // the time of day
        {1.75, hours, false, "42:00"},               // elapsed: the hours go on past a day
        {0.25, hours, false, "6:00"},
        {0.25, two_digit_hours, false, "06:00"},
        {1.75 + 30.0 / 86400, hours_seconds, false, "42:00:30"},
        {1000.5, hours, false, "24012:00"},
        {1.75, minutes_seconds, false, "2520:00"},
        {1.75, seconds, false, "151200"},
        {0, hours_seconds, false, "0:00:00"},
        {-0.5, hours, false, nullptr},
        {1, date, false, "1900-01-01"},
        {59, date, false, "1900-02-28"},
        {60, date, false, "1900-02-29"},  // the day Excel counts in 1900
        {61, date, false, "1900-03-01"},
        {0, date, false, "1900-01-01"},
        {73051, date, false, "2100-01-01"},
        {73110, date, false, "2100-03-01"},  // 2100 is no leap year
        {2958465, date, false, "9999-12-31"},
        {2958466, date, false, nullptr},
        {-1, date, false, nullptr},
        {0, date, true, "1904-01-01"},
        {43894, date, true, "2024-03-05"},
        {45356, date_format{}, false, nullptr},
    };
    for (const date_case& c : cases) {
        const auto text = date_cell_text(c.value, c.format, c.date_1904);
        if (c.text)
            EXPECT_EQ(text, c.text) << c.value;
        else
            EXPECT_FALSE(text) << c.value;
    }
}

// Which formats show a date or a time, with seconds or not, elapsed or of the day: an m is
// minutes beside hours or seconds, else the month.
TEST(NumberCellText, FormatsThatShowDates) {
    const date_format none{}, date{date_kind::date};
    const date_format time_hm{date_kind::time}, time_hms{date_kind::time, true};
    const date_format both_hm{date_kind::date_time}, both_hms{date_kind::date_time, true};
    const std::pair<const char16_t*, date_format> texts[] = {
        {u"yyyy-mm-dd", date},
        {u"m/d/yy", date},
        {u"d-mmm", date},
        {u"mmm-yy", date},
        {u"yyyy", date},
        {u"mmm", date},
        {u"mm", date},  // alone, m is the month
        {u"dddd", date},
        {u"d", date},
        {u"yyyy\"年\"m\"月\"d\"日\"", date},
        {u"[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", date},
        {u"[$-804]aaaa", date},  // the Chinese day of the week
        {u"aa", none},
        {u"m/d/yy h:mm", both_hm},
        {u"mm/dd hh:mm", both_hm},
        {u"yyyy-mm-dd hh:mm:ss", both_hms},
        {u"yyyy\"年\"m\"月\"d\"日\" hh:mm", both_hm},
        {u"h:mm AM/PM", time_hm},
        {u"hh:mm:ss a/p", time_hms},
        {u"上午/下午h\"时\"mm\"分\"", time_hm},
        {u"mm:ss", time_hms},
        {u"mm:ss.0", time_hms},
        {u"h", time_hm},
        {u"[h]:mm", {date_kind::elapsed, false, u'h', 1}},
        {u"[hh]:mm:ss", {date_kind::elapsed, true, u'h', 2}},
        {u"[mm]:ss", {date_kind::elapsed, true, u'm', 2}},
        {u"[s]", {date_kind::elapsed, true, u's', 1}},
        {u"[Red][h]:mm", {date_kind::elapsed, false, u'h', 1}},
        {u"General", none},
        {u"0.00_);[Red](0.00)", none},
        {u"#,##0.00 \"元\"", none},
        {u"0 \"days\"", none},
        {u"\"Month \"0", none},  // letters in quotes are shown, not codes
        {u"@", none},
    };
    for (const auto& [text, format] : texts)
        EXPECT_EQ(date_format_of_text(text), format) << static_cast<int>(format.kind);
    const std::pair<int, date_format> built_in[] = {
        {0, none},     {14, date}, {18, time_hm},  {19, time_hms},
        {22, both_hm}, {31, date}, {32, time_hm},  {33, time_hms},
        {49, none},    {57, date}, {45, time_hms}, {46, {date_kind::elapsed, true, u'h', 1}},
        {164, none},
    };
    for (const auto& [index, format] : built_in)
        EXPECT_EQ(built_in_date_format(static_cast<std::uint16_t>(index)), format) << index;
}

}  // namespace
