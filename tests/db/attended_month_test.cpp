// The statements behind the monthly grid: the account's attended members, and the attended
// records of one month.

#include "db/sql_quote.h"
#include "records/attendance.h"
#include "test_database.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

class attended_month_test : public ::testing::Test {
protected:
    void SetUp() override { db.execute("DELETE FROM kaoqinbiao"); }

    // Values UTF-8.
    void add(const std::string& yy, const std::string& duty_date, const std::string& owner,
             const std::string& present = "√", const std::string& nickname = "小明") {
        db_connection* c = db.connection();
        db.execute("INSERT INTO kaoqinbiao (`昵称`, `部门`, `YY号`, `是否出勤`, `值班日期`, `所属用户表`) VALUES (" +
                   sql_value_utf8(c, nickname) + ", " + sql_value_utf8(c, "部门" + duty_date) + ", " +
                   sql_value_utf8(c, yy) + ", " + sql_value_utf8(c, present) + ", " + sql_value_utf8(c, duty_date) +
                   ", " + sql_value_utf8(c, owner) + ")");
    }

    // "number nickname department" of each member, in the order given.
    std::vector<std::string> members_of(const std::string& owner_utf8) {
        auto members = attended_members(db.connection(), utf8_to_gbk(owner_utf8));
        EXPECT_TRUE(members);
        std::vector<std::string> texts;
        for (const attended_member& m : members.value_or(std::vector<attended_member>{}))
            texts.push_back(m.yy + " " + m.nickname + " " + m.department);
        return texts;
    }

    // "number date" of each record of the month, the number being the member's as the
    // member list gives it; sorted, since the order of the records does not matter.
    std::vector<std::string> dates_of(const std::string& owner_utf8, int year, int month) {
        const std::string owner = utf8_to_gbk(owner_utf8);
        std::map<std::string, std::string> number_of;
        for (const attended_member& m :
             attended_members(db.connection(), owner).value_or(std::vector<attended_member>{}))
            number_of[m.member_key] = m.yy;
        auto days = attended_days_of_month(db.connection(), owner, year, month);
        EXPECT_TRUE(days);
        std::vector<std::string> dates;
        for (const attended_day& day : days.value_or(std::vector<attended_day>{}))
            dates.push_back((number_of.count(day.member_key) ? number_of[day.member_key] : "?") + " " + day.duty_date);
        std::sort(dates.begin(), dates.end());
        return dates;
    }

    test_database db;
};

TEST_F(attended_month_test, TheMonthsAttendedRowsOfTheAccountInBothForms) {
    add("1001", "2024年3月5日", "own");
    add("1002", "2024年03月12日", "own");
    add("1001", "2024年3月6日", "own", "×");  // absent
    add("1001", "2024年3月7日", "other");     // another account's
    add("1001", "2023年3月8日", "own");       // another year
    add("1001", "2024年4月1日", "own");       // another month
    add("1001", "2024年13月1日", "own");      // "1" of "13" is not March's month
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

// Every member with an attended record of the account, whatever its date, once, where its
// first record stands, with the values of its newest; numbers the server holds equal are
// one member, in the member list and in the month's records alike.
TEST_F(attended_month_test, TheMembersInTheOrderOfTheirFirstRecordWithTheirNewestValues) {
    add("1002", "2023年5月1日", "own", "√", "旧名");
    add("1003", "2024年3月1日", "own", "×");  // never attended: no member
    add("1004", "2024年3月1日", "other");     // another account's
    add("a1001", "2024年3月2日", "own", "√", "甲");
    add("1002", "2024年2月9日", "own", "√", "新名");
    add("1002", "2024年3月3日", "own", "×", "缺勤");      // absent: not the newest attended
    add("A1001 ", "2024年03月04日", "own", "√", "甲乙");  // the same member as "a1001"
    add("", "2024年3月5日", "own");                       // a record without a number is a member too
    EXPECT_EQ(members_of("own"),
              (std::vector<std::string>{"1002 新名 部门2024年2月9日", "A1001  甲乙 部门2024年03月04日",
                                        " 小明 部门2024年3月5日"}));
    EXPECT_EQ(dates_of("own", 2024, 3),
              (std::vector<std::string>{" 2024年3月5日", "A1001  2024年03月04日", "A1001  2024年3月2日"}));
    EXPECT_EQ(members_of("nobody"), std::vector<std::string>{});

    // A number that is NULL and one that is empty are two members, as the server groups them.
    db.execute("INSERT INTO kaoqinbiao (`昵称`, `是否出勤`, `值班日期`, `所属用户表`) "
               "VALUES ('无号', '√', '2024年3月6日', 'own')");
    EXPECT_EQ(members_of("own").size(), 4u);
    EXPECT_EQ(dates_of("own", 2024, 3), (std::vector<std::string>{" 2024年3月5日", " 2024年3月6日",
                                                                  "A1001  2024年03月04日", "A1001  2024年3月2日"}));
}

TEST_F(attended_month_test, AnAccountTableNameWithQuotesSelectsOnlyItsOwnRows) {
    const std::string hostile = "x' OR '1'='1";
    add("1001", "2024年3月5日", "own");
    add("1002", "2024年3月6日", hostile);
    EXPECT_EQ(dates_of(hostile, 2024, 3), std::vector<std::string>{"1002 2024年3月6日"});
    EXPECT_EQ(members_of(hostile), std::vector<std::string>{"1002 小明 部门2024年3月6日"});
}

TEST_F(attended_month_test, AFailedQueryGivesNone) {
    EXPECT_FALSE(attended_members(nullptr, "own"));
    EXPECT_FALSE(attended_days_of_month(nullptr, "own", 2024, 3));
}

}  // namespace
