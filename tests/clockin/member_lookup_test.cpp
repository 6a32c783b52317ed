// Finding a member among the staff tables.

#include "clockin_test_support.h"
#include "member_lookup.h"

#include "db/read_pool.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

struct visit {
    std::string table;     // UTF-8
    std::string nickname;  // UTF-8
    bool operator==(const visit&) const = default;
};

// How a look-up asks: tables per statement, and whether on the shared pool's sessions at once
// or all on the caller's connection.
using lookup_way = std::tuple<std::size_t, bool>;

// The tables the walk visits, with the member's row of each; every way of asking must agree.
std::pair<bool, std::vector<visit>> walk(db_connection* c, const std::string& yy_utf8, lookup_way way,
                                         std::size_t stop_after = 1000) {
    std::vector<visit> visits;
    auto [per_query, pooled] = way;
    const member_search search = find_member_table(
        c, pooled ? shared_read_pool(c) : nullptr, utf8_to_gbk(yy_utf8),
        [&](const std::string& table, const staff_row& row) {
            visits.push_back({gbk_to_utf8(table), row.nickname});
            return visits.size() < stop_after;
        },
        per_query);
    return {search == member_search::found, visits};
}

class member_lookup_test : public clockin_database, public ::testing::WithParamInterface<lookup_way> {};

TEST_P(member_lookup_test, visits_the_tables_that_hold_the_number_in_the_servers_order) {
    add_staff_table("cccccccccc");
    add_staff_table("aaaaaaaaaa");
    add_staff_table("bbbbbbbbbb");
    add_member("cccccccccc", {.yy = "1001", .nickname = "丙"});
    add_member("aaaaaaaaaa", {.yy = "1001", .nickname = "甲"});
    add_member("aaaaaaaaaa", {.yy = "1001", .nickname = "甲二"});  // a second row is ignored
    add_member("bbbbbbbbbb", {.yy = "2002", .nickname = "乙"});

    EXPECT_EQ(walk(c(), "1001", GetParam()),
              std::make_pair(true, std::vector<visit>{{"aaaaaaaaaa", "甲"}, {"cccccccccc", "丙"}}));
    EXPECT_EQ(walk(c(), "1001", GetParam(), 1), std::make_pair(true, std::vector<visit>{{"aaaaaaaaaa", "甲"}}));
    EXPECT_EQ(walk(c(), "3003", GetParam()), std::make_pair(false, std::vector<visit>{}));
    // An empty number matches only rows whose number is empty.
    EXPECT_EQ(walk(c(), "", GetParam()), std::make_pair(false, std::vector<visit>{}));
    add_member("bbbbbbbbbb", {.yy = "", .nickname = "无号"});
    EXPECT_EQ(walk(c(), "", GetParam()), std::make_pair(true, std::vector<visit>{{"bbbbbbbbbb", "无号"}}));
}

TEST_P(member_lookup_test, tables_that_are_not_staff_tables_are_passed_over) {
    // Listed before the staff tables, in the same batch: neither may hide the member.
    db.execute("CREATE TABLE `a_notes` (id INT, note varchar(20))");
    db.execute("INSERT INTO `a_notes` VALUES (1, '1001')");
    db.execute("CREATE TABLE `a_partial` (`YY号` varchar(255), `昵称` varchar(255))");
    db.execute("INSERT INTO `a_partial` VALUES ('1001', '半表')");
    db.execute("CREATE TABLE `Userer` (`YY号` varchar(255))");  // differs from userer in case only
    add_staff_table("zzzzzzzzzz");
    add_member("zzzzzzzzzz", {.yy = "1001", .nickname = "甲"});

    EXPECT_EQ(walk(c(), "1001", GetParam()),
              std::make_pair(true, std::vector<visit>{{"a_partial", "半表"}, {"zzzzzzzzzz", "甲"}}));
}

TEST_P(member_lookup_test, names_and_numbers_are_taken_as_data) {
    db.execute("CREATE TABLE `x``y` (`YY号` varchar(255), `昵称` varchar(255))");
    db.execute("INSERT INTO `x``y` VALUES ('1001', '怪名')");
    add_staff_table("aaaaaaaaaa");
    add_member("aaaaaaaaaa", {.yy = "1001", .nickname = "甲"});
    add_member("aaaaaaaaaa", {.yy = "9' OR '1'='1", .nickname = "引号"});

    EXPECT_EQ(walk(c(), "1' OR '1'='1", GetParam()), std::make_pair(false, std::vector<visit>{}));
    EXPECT_EQ(walk(c(), "1001", GetParam()),
              std::make_pair(true, std::vector<visit>{{"aaaaaaaaaa", "甲"}, {"x`y", "怪名"}}));
    EXPECT_EQ(walk(c(), "9' OR '1'='1", GetParam()), std::make_pair(true, std::vector<visit>{{"aaaaaaaaaa", "引号"}}));
}

TEST_P(member_lookup_test, a_database_of_the_fixed_tables_only_holds_nobody) {
    EXPECT_EQ(list_staff_tables(c()), std::vector<std::string>{});
    EXPECT_EQ(walk(c(), "1001", GetParam()), std::make_pair(false, std::vector<visit>{}));
    EXPECT_EQ(walk(nullptr, "1001", GetParam()), std::make_pair(false, std::vector<visit>{}));
}

TEST_P(member_lookup_test, more_tables_than_one_statement_asks) {
    for (char letter = 'a'; letter <= 'l'; ++letter)
        add_staff_table(std::string(10, letter));
    add_member("cccccccccc", {.yy = "1001", .nickname = "丙"});
    add_member("kkkkkkkkkk", {.yy = "1001", .nickname = "癸"});
    EXPECT_EQ(walk(c(), "1001", GetParam()),
              std::make_pair(true, std::vector<visit>{{"cccccccccc", "丙"}, {"kkkkkkkkkk", "癸"}}));
}

TEST_P(member_lookup_test, a_step_that_ends_the_walk_is_the_last_one_called) {
    for (char letter = 'a'; letter <= 'l'; ++letter) {
        add_staff_table(std::string(10, letter));
        add_member(std::string(10, letter), {.yy = "1001", .nickname = std::string(1, letter)});
    }
    EXPECT_EQ(walk(c(), "1001", GetParam(), 3),
              std::make_pair(true, std::vector<visit>{{"aaaaaaaaaa", "a"}, {"bbbbbbbbbb", "b"}, {"cccccccccc", "c"}}));
}

// Numbers that differ in a character beyond U+FFFF (or in U+FFFD) are other members; those
// that the column's collation holds equal are one member, as always. In staff tables of a
// utf8mb4 varchar, of the earlier programs' 3-byte utf8 (which holds no character beyond
// U+FFFF: asked for one, it finds nobody) and of a TEXT.
TEST_P(member_lookup_test, numbers_that_differ_beyond_u_ffff_are_other_members) {
    add_staff_table("aaaaaaaaaa");
    add_staff_table("bbbbbbbbbb");
    db.execute("ALTER TABLE bbbbbbbbbb CONVERT TO CHARACTER SET utf8");
    add_staff_table("cccccccccc");
    db.execute("ALTER TABLE cccccccccc MODIFY `YY号` TEXT NULL");
    add_member("aaaaaaaaaa", {.yy = "管😀理𠀀", .nickname = "甲"});
    add_member("aaaaaaaaaa", {.yy = "a\uFFFD", .nickname = "乙"});
    add_member("bbbbbbbbbb", {.yy = "a\uFFFD", .nickname = "丙"});
    add_member("bbbbbbbbbb", {.yy = "Bob", .nickname = "丁"});
    add_member("cccccccccc", {.yy = "😀\uFFFD", .nickname = "戊"});
    add_member("cccccccccc", {.yy = "É😀", .nickname = "己"});

    const std::pair<const char*, std::vector<visit>> cases[] = {
        {"管😎理𠀁", {}},
        {"管😀理𠀀", {{"aaaaaaaaaa", "甲"}}},
        {"a😀", {}},
        {"A\uFFFD", {{"aaaaaaaaaa", "乙"}, {"bbbbbbbbbb", "丙"}}},
        {"bob ", {{"bbbbbbbbbb", "丁"}}},
        {"\uFFFD😀", {}},
        {"e😀 ", {{"cccccccccc", "己"}}},
    };
    for (const auto& [typed, visits] : cases)
        EXPECT_EQ(walk(c(), typed, GetParam()), std::make_pair(!visits.empty(), visits)) << typed;
}

// One statement per table, small batches, and the default; on the pool and on the caller's
// connection alone.
INSTANTIATE_TEST_SUITE_P(ways, member_lookup_test,
                         ::testing::Combine(::testing::Values(1, 5, default_tables_per_query), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<lookup_way>& info) {
                             return std::to_string(std::get<0>(info.param)) + "_per_query_" +
                                    (std::get<1>(info.param) ? "pooled" : "alone");
                         });

// The pool's sessions are the sessions in the suite's database besides the suite's own.
class member_lookup_pool_test : public clockin_database {
protected:
    std::vector<std::string> pool_sessions() const {
        return db.column("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = DATABASE() "
                         "AND ID <> CONNECTION_ID() AND COMMAND <> 'Killed'");
    }
    std::string found_in() const {
        std::string table;
        find_member_table(
            c(), "1001",
            [&](const std::string& found, const staff_row&) {
                table = gbk_to_utf8(found);
                return false;
            },
            1);
        return table;
    }
};

TEST_F(member_lookup_pool_test, a_session_that_the_server_killed_is_replaced) {
    for (char letter = 'a'; letter <= 'h'; ++letter)
        add_staff_table(std::string(10, letter));
    add_member("hhhhhhhhhh", {.yy = "1001"});
    ASSERT_EQ(found_in(), "hhhhhhhhhh");
    const std::vector<std::string> killed = pool_sessions();
    ASSERT_FALSE(killed.empty());
    EXPECT_LE(killed.size(), default_read_pool_size);
    for (const std::string& id : killed)
        db.execute("KILL CONNECTION " + id);

    EXPECT_EQ(found_in(), "hhhhhhhhhh");
    const std::vector<std::string> now = pool_sessions();
    EXPECT_FALSE(now.empty());
    for (const std::string& id : now)
        EXPECT_EQ(std::find(killed.begin(), killed.end(), id), killed.end()) << id;
    EXPECT_EQ(found_in(), "hhhhhhhhhh");
}

TEST(today_duty_date, has_no_leading_zeros) {
    EXPECT_EQ(today_duty_date(QDateTime(QDate(2024, 3, 5), QTime(23, 59))), "2024年3月5日"_gbk);
    EXPECT_EQ(today_duty_date(QDateTime(QDate(2024, 12, 25), QTime(0, 0))), "2024年12月25日"_gbk);
    set_clock([] { return QDateTime(QDate(2025, 1, 9), QTime(8, 0)); });
    EXPECT_EQ(today_duty_date(), "2025年1月9日"_gbk);
    set_clock({});
}

}  // namespace
