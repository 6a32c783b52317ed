// The attended records of one month of an account: the statement behind the monthly grid.

#include "db/sql_quote.h"
#include "records/attendance.h"
#include "test_database.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class attended_month_test : public ::testing::Test {
protected:
    void SetUp() override { db.execute("DELETE FROM kaoqinbiao"); }

    // Values UTF-8.
    void add(const std::string& yy, const std::string& duty_date, const std::string& owner,
             const std::string& present = "√") {
        db_connection* c = db.connection();
        db.execute("INSERT INTO kaoqinbiao (`YY号`, `是否出勤`, `值班日期`, `所属用户表`) VALUES (" +
                   sql_value_utf8(c, yy) + ", " + sql_value_utf8(c, present) + ", " + sql_value_utf8(c, duty_date) +
                   ", " + sql_value_utf8(c, owner) + ")");
    }

    std::vector<std::string> dates_of(const std::string& owner_utf8, int year, int month) {
        auto rows = attended_rows_of_month(db.connection(), utf8_to_gbk(owner_utf8), year, month);
        EXPECT_TRUE(rows);
        std::vector<std::string> dates;
        for (const attendance_row& row : rows.value_or(std::vector<attendance_row>{}))
            dates.push_back(row.yy + " " + row.duty_date);
        return dates;
    }

    test_database db;
};

TEST_F(attended_month_test, TheMonthsAttendedRowsOfTheAccountInBothFormsInTheOrderAdded) {
    add("1001", "2024年3月5日", "own");
    add("1002", "2024年03月12日", "own");
    add("1001", "2024年3月6日", "own", "×");     // absent
    add("1001", "2024年3月7日", "other");         // another account's
    add("1001", "2023年3月8日", "own");          // another year
    add("1001", "2024年4月1日", "own");          // another month
    add("1001", "2024年13月1日", "own");         // "1" of "13" is not March's month
    add("1003", "2024年3月31日", "own");
    EXPECT_EQ(dates_of("own", 2024, 3),
              (std::vector<std::string>{"1001 2024年3月5日", "1002 2024年03月12日", "1003 2024年3月31日"}));
    EXPECT_EQ(dates_of("own", 2024, 1), std::vector<std::string>{});

    // The months whose two forms are one text.
    add("1001", "2024年11月2日", "own");
    add("1001", "2024年1月2日", "own");
    EXPECT_EQ(dates_of("own", 2024, 11), std::vector<std::string>{"1001 2024年11月2日"});
    EXPECT_EQ(dates_of("own", 2024, 1), std::vector<std::string>{"1001 2024年1月2日"});
}

TEST_F(attended_month_test, AnAccountTableNameWithQuotesSelectsOnlyItsOwnRows) {
    const std::string hostile = "x' OR '1'='1";
    add("1001", "2024年3月5日", "own");
    add("1002", "2024年3月6日", hostile);
    EXPECT_EQ(dates_of(hostile, 2024, 3), std::vector<std::string>{"1002 2024年3月6日"});
}

}  // namespace
