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

TEST(NumberCellText, DatesAndTimes) {
    struct date_case {
        double value;
        date_kind kind;
        bool date_1904;
        const char* text;  // nullptr: no date, the number is shown
    };
    const date_case cases[] = {
        {45356, date_kind::date, false, "2024-03-05"},
        {45356.75, date_kind::date, false, "2024-03-05"},
        {45356.99999, date_kind::date, false, "2024-03-05"},
        {45356.999999, date_kind::date, false, "2024-03-06"},  // rounded to the second first
        {45356.75, date_kind::date_time, false, "2024-03-05 18:00:00"},
        {45356.75, date_kind::time, false, "18:00:00"},
        {0.999999999, date_kind::time, false, "00:00:00"},  // never 24:00:00
        {2.5, date_kind::time, false, "12:00:00"},          // the time of day
        {1, date_kind::date, false, "1900-01-01"},
        {59, date_kind::date, false, "1900-02-28"},
        {60, date_kind::date, false, "1900-02-29"},  // the day Excel counts in 1900
        {61, date_kind::date, false, "1900-03-01"},
        {0, date_kind::date, false, "1900-01-01"},
        {73051, date_kind::date, false, "2100-01-01"},
        {73110, date_kind::date, false, "2100-03-01"},  // 2100 is no leap year
        {2958465, date_kind::date, false, "9999-12-31"},
        {2958466, date_kind::date, false, nullptr},
        {-1, date_kind::date, false, nullptr},
        {0, date_kind::date, true, "1904-01-01"},
        {43894, date_kind::date, true, "2024-03-05"},
    };
    for (const date_case& c : cases) {
        const auto text = date_cell_text(c.value, c.kind, c.date_1904);
        if (c.text)
            EXPECT_EQ(text, c.text) << c.value;
        else
            EXPECT_FALSE(text) << c.value;
    }
}

TEST(NumberCellText, FormatsThatShowDates) {
    const std::pair<const char16_t*, date_kind> texts[] = {
        {u"yyyy-mm-dd", date_kind::date},
        {u"m/d/yy", date_kind::date},
        {u"d-mmm", date_kind::date},
        {u"mmm-yy", date_kind::date},
        {u"yyyy\"年\"m\"月\"d\"日\"", date_kind::date},
        {u"[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", date_kind::date},
        {u"m/d/yy h:mm", date_kind::date_time},
        {u"yyyy-mm-dd hh:mm:ss", date_kind::date_time},
        {u"h:mm AM/PM", date_kind::time},
        {u"mm:ss", date_kind::time},
        {u"[h]:mm:ss", date_kind::time},
        {u"General", date_kind::none},
        {u"0.00_);[Red](0.00)", date_kind::none},
        {u"#,##0.00 \"元\"", date_kind::none},
        {u"0 \"days\"", date_kind::none},
        {u"\"Month \"0", date_kind::none},  // letters in quotes are shown, not codes
        {u"@", date_kind::none},
    };
    for (const auto& [text, kind] : texts)
        EXPECT_EQ(format_text_kind(text), kind) << static_cast<int>(kind);
    const std::pair<int, date_kind> built_in[] = {
        {0, date_kind::none},  {14, date_kind::date},  {18, date_kind::time}, {22, date_kind::date_time},
        {31, date_kind::date}, {33, date_kind::time},  {49, date_kind::none}, {57, date_kind::date},
        {45, date_kind::time}, {164, date_kind::none},
    };
    for (const auto& [index, kind] : built_in)
        EXPECT_EQ(built_in_format_kind(static_cast<std::uint16_t>(index)), kind) << index;
}

}  // namespace
