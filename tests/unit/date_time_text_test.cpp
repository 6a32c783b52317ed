/*
 * Checks the GBK date and time texts. format_date_time is tried over every style and part number,
 * with out-of-range numbers falling back to style 0 and part 0, and over 12- and 24-hour clocks.
 * The tests also cover the named texts of "now", duty dates with and without leading zeros,
 * date_value_text trimming, apply_date_time_patterns and time_range_text. The fixture installs a
 * fixed clock and forces the 24-hour clock, and each test undoes both in TearDown. Results are
 * turned into UTF-8 only for comparison.
 */
#include "text/date_time_text.h"

#include "text/encoding.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Builds a QDateTime from parts; with no time zone given, Qt takes it as local time.
QDateTime at(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Results are GBK; failures read better in UTF-8.
std::string readable(const std::string& gbk) {
    return gbk_to_utf8(gbk);
}

// Pins the clock to 3 February 2024, 21:05:07 and the locale to the 24-hour clock; every
// test leaves the process as it found it.
class DateTimeText : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is a callable that returns the moment, and every text of "now" reads it.
        set_clock([] { return at(2024, 2, 3, 21, 5, 7); });
        set_24_hour_clock_override(true);
    }
    void TearDown() override {
        // An empty callable restores the real clock, and a null override returns to the locale's
        // own clock kind.
        set_clock({});
        set_24_hour_clock_override(std::nullopt);
    }
};

// Style and part are plain ints cast to the enums, so that numbers outside the enums can be tried.
struct pattern_case {
    int style;
    int part;
    const char* expected;  // UTF-8
};
// Names the case in gtest's output by its numbers instead of a dump of raw bytes.
void PrintTo(const pattern_case& c, std::ostream* os) {
    *os << "style " << c.style << ", part " << c.part;
}

class EveryStyleAndPart : public DateTimeText, public ::testing::WithParamInterface<pattern_case> {};

// Hour 9 is chosen because before noon both clock kinds give "09", so one expected text serves
// both.
TEST_P(EveryStyleAndPart, FormatsNineOhFiveInTheMorning) {
    const pattern_case& c = GetParam();
    std::string text = format_date_time(at(2024, 2, 3, 9, 5, 7), static_cast<date_time_style>(c.style),
                                        static_cast<date_time_part>(c.part));
    EXPECT_EQ(readable(text), c.expected);
    // Before noon the two kinds of clock agree.
    set_24_hour_clock_override(false);
    EXPECT_EQ(readable(format_date_time(at(2024, 2, 3, 9, 5, 7), static_cast<date_time_style>(c.style),
                                        static_cast<date_time_part>(c.part))),
              c.expected);
}

// Style 0 uses Chinese units, 1 dashes, 2 slashes and 3 digits only. Part 0 is the date and time,
// 1 the date, 2 month-day, 3 hour-minute-second, 4 hour-minute and 5 minute-second.
INSTANTIATE_TEST_SUITE_P(
    Table, EveryStyleAndPart,
    ::testing::Values(pattern_case{0, 0, "2024年02月03日 09时05分07秒"}, pattern_case{0, 1, "2024年02月03日"},
                      pattern_case{0, 2, "02月03日"}, pattern_case{0, 3, "09时05分07秒"},
                      pattern_case{0, 4, "09时05分"}, pattern_case{0, 5, "05分07秒"},
                      pattern_case{1, 0, "2024-02-03 09:05:07"}, pattern_case{1, 1, "2024-02-03"},
                      pattern_case{1, 2, "02-03"}, pattern_case{1, 3, "09:05:07"}, pattern_case{1, 4, "09:05"},
                      pattern_case{1, 5, "05:07"}, pattern_case{2, 0, "2024/02/03 09/05/07"},
                      pattern_case{2, 1, "2024/02/03"}, pattern_case{2, 2, "02/03"}, pattern_case{2, 3, "09/05/07"},
                      pattern_case{2, 4, "09/05"}, pattern_case{2, 5, "05/07"},
                      // the compact date has no blank before the time
                      pattern_case{3, 0, "20240203090507"}, pattern_case{3, 1, "20240203"}, pattern_case{3, 2, "0203"},
                      pattern_case{3, 3, "090507"}, pattern_case{3, 4, "0905"}, pattern_case{3, 5, "0507"},
                      // out of range: style 0, part 0
                      pattern_case{7, 0, "2024年02月03日 09时05分07秒"}, pattern_case{-1, 1, "2024年02月03日"},
                      pattern_case{1, 9, "2024-02-03 09:05:07"}, pattern_case{7, 9, "2024年02月03日 09时05分07秒"},
                      pattern_case{2, -3, "2024/02/03 09/05/07"}));

struct clock_case {
    bool uses_24_hour;
    int hour;
    int style;
    int part;
    const char* expected;  // UTF-8
};
void PrintTo(const clock_case& c, std::ostream* os) {
    *os << (c.uses_24_hour ? "24-hour" : "12-hour") << " clock, hour " << c.hour << ", style " << c.style << ", part "
        << c.part;
}

class ClockKinds : public DateTimeText, public ::testing::WithParamInterface<clock_case> {};

// Only the hour changes between cases; minute 05 and second 07 stay fixed, and only the hour
// digits follow the clock kind.
TEST_P(ClockKinds, AfternoonHoursFollowTheLocaleClock) {
    const clock_case& c = GetParam();
    set_24_hour_clock_override(c.uses_24_hour);
    EXPECT_EQ(readable(format_date_time(at(2024, 2, 3, c.hour, 5, 7), static_cast<date_time_style>(c.style),
                                        static_cast<date_time_part>(c.part))),
              c.expected);
}

// For example, {false, 21, 5, 5}: style 5 falls back to style 0, and part 5 has no hour, so the
// 12-hour clock changes nothing and the text is "05分07秒".
INSTANTIATE_TEST_SUITE_P(Table, ClockKinds,
                         ::testing::Values(clock_case{true, 21, 1, 0, "2024-02-03 21:05:07"},
                                           clock_case{false, 21, 1, 0, "2024-02-03 09:05:07"},  // no AM/PM marker
                                           clock_case{true, 21, 0, 0, "2024年02月03日 21时05分07秒"},
                                           clock_case{false, 21, 0, 4, "09时05分"},
                                           clock_case{true, 21, 3, 3, "210507"},
                                           clock_case{false, 21, 5, 5, "05分07秒"},
                                           // midnight and noon on the 12-hour clock read 12
                                           clock_case{false, 0, 1, 4, "12:05"}, clock_case{true, 0, 1, 4, "00:05"},
                                           clock_case{false, 12, 1, 4, "12:05"},
                                           // the date is never touched by the clock kind
                                           clock_case{false, 21, 2, 1, "2024/02/03"}));

TEST_F(DateTimeText, NowComesFromTheInstalledClock) {
    // With no arguments, format_date_time formats the installed clock's moment in style 0, part 0.
    EXPECT_EQ(readable(format_date_time()), "2024年02月03日 21时05分07秒");
    EXPECT_EQ(readable(format_date_time(dash_style, date_only)), "2024-02-03");
    // A null moment also means now; here the style is the second argument and the part stays at
    // its default.
    EXPECT_EQ(readable(format_date_time(std::nullopt, slash_style)), "2024/02/03 21/05/07");
    EXPECT_EQ(current_date_time(), at(2024, 2, 3, 21, 5, 7));

    set_clock({});
    EXPECT_TRUE(current_date_time().isValid());
    EXPECT_NE(current_date_time().date(), QDate(2024, 2, 3));
}

TEST_F(DateTimeText, NamedTextsOfNow) {
    // The padded duty date keeps the leading zeros. clock_time_text drops the seconds, and
    // message_time_text uses dashes and colons.
    EXPECT_EQ(readable(padded_duty_date_text()), "2024年02月03日");
    EXPECT_EQ(readable(stamp_date_text()), "2024/02/03");
    EXPECT_EQ(readable(clock_time_text()), "21:05");
    EXPECT_EQ(readable(message_time_text()), "2024-02-03 21:05:07");

    set_24_hour_clock_override(false);
    // 21:05 reads 09:05 on the 12-hour clock, with no AM/PM marker added.
    EXPECT_EQ(readable(clock_time_text()), "09:05");
    EXPECT_EQ(readable(message_time_text()), "2024-02-03 09:05:07");
}

TEST_F(DateTimeText, DutyDateDropsLeadingZerosPaddedKeepsThem) {
    EXPECT_EQ(readable(duty_date_text(QDate(2024, 2, 3))), "2024年2月3日");
    EXPECT_EQ(readable(padded_duty_date_text(at(2024, 2, 3, 10, 0, 0))), "2024年02月03日");
    EXPECT_EQ(readable(duty_date_text(QDate(2024, 11, 13))), "2024年11月13日");
    EXPECT_EQ(readable(padded_duty_date_text(at(2024, 11, 13, 10, 0, 0))), "2024年11月13日");
    // An invalid date gives the empty text.
    EXPECT_EQ(duty_date_text(QDate()), "");
}

TEST_F(DateTimeText, DateValueTextShowsOnlyTheTimeThatIsThere) {
    // Time fields are shown from the hour down to the last nonzero one. For example, 8:00:05 keeps
    // the hour and the zero minutes to reach the seconds, giving "8时0分5秒", while midnight shows
    // the date alone.
    struct {
        QTime time;
        const char* expected;
    } cases[] = {
        {QTime(0, 0, 0), "2024年2月3日"},
        {QTime(8, 0, 0), "2024年2月3日8时"},
        {QTime(8, 30, 0), "2024年2月3日8时30分"},
        {QTime(8, 0, 5), "2024年2月3日8时0分5秒"},
        {QTime(0, 5, 0), "2024年2月3日0时5分"},
        {QTime(0, 0, 9), "2024年2月3日0时0分9秒"},
        {QTime(23, 59, 59), "2024年2月3日23时59分59秒"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readable(date_value_text(QDateTime(QDate(2024, 2, 3), c.time))), c.expected)
            << c.time.toString().toStdString();
    EXPECT_EQ(date_value_text(QDateTime()), "");
}

TEST_F(DateTimeText, ApplyPatterns) {
    const QDateTime evening = at(2024, 2, 3, 21, 5, 7);
    set_24_hour_clock_override(false);
    // the flag forces the 24-hour clock whatever the locale says
    EXPECT_EQ(apply_date_time_patterns(evening, "", "hh:mm", true), "21:05");
    EXPECT_EQ(apply_date_time_patterns(evening, "", "hh:mm", false), "09:05");
    // "HH" gives 21 even with the flag off and the locale on the 12-hour clock.
    EXPECT_EQ(apply_date_time_patterns(evening, "yyyy-MM-dd ", "HH:mm", false), "2024-02-03 21:05");
    // a pattern shorter than three bytes gives nothing
    EXPECT_EQ(apply_date_time_patterns(evening, "dd", "hh", false), "");
    // Each pattern is judged on its own: "MMdd" has four bytes and gives "0203", while "ss" has
    // two and adds nothing.
    EXPECT_EQ(apply_date_time_patterns(evening, "MMdd", "ss", false), "0203");
    // an invalid moment gives the empty text
    EXPECT_EQ(apply_date_time_patterns(QDateTime(), "yyyyMMdd", "hhmmss", false), "");
    // single letters drop the leading zero
    EXPECT_EQ(apply_date_time_patterns(evening, "y/M/d ", "H:m:s", false), "24/2/3 21:5:7");
    // the second byte of a two-byte character is never read as a letter
    // ("盡" is B1 4D, its second byte an "M"; "県" is B1 68, an "h")
    EXPECT_EQ(readable(apply_date_time_patterns(evening, "盡MM"_gbk, "県HH"_gbk, false)), "盡02県21");
}

TEST(TimeRangeText, JoinsStartAndEndWithAHyphen) {
    // The two parts are joined unchanged, so two empty texts give a lone hyphen.
    EXPECT_EQ(time_range_text("09:00", "17:30"), "09:00-17:30");
    EXPECT_EQ(time_range_text("", ""), "-");
}

}  // namespace
