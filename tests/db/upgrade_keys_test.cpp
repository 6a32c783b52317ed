// The keys that the upgrade adds on prefixes of long columns (TEXT, varchar(1024), COMPACT
// rows, MyISAM) still serve the programs' look-ups: on tables of thousands of rows, each
// look-up of one account, member, day or message reads a few rows through a key, never the
// whole table.

#include "db/connection.h"
#include "records/accounts.h"
#include "records/attendance.h"
#include "records/messages.h"
#include "records/staff_rows.h"
#include "test_database.h"
#include "text_literals.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Rows of each table beside the fixture's: 4000 attendance rows and messages of 40
// accounts and 500 members, 2000 accounts, 2000 members of the first account.
constexpr std::int64_t rows_added = 4000;

void add_rows(const test_database& db) {
    db.execute("INSERT INTO kaoqinbiao (`昵称`, `YY号`, `是否出勤`, `值班日期`, `所属用户表`) SELECT 'x', "
               "CONCAT('7', seq MOD 500), IF(seq MOD 3, '√', '×'), CONCAT('2024年', 1 + seq MOD 12, '月', "
               "1 + seq MOD 28, '日'), CONCAT('table', seq MOD 40) FROM seq_1_to_4000");
    db.execute("INSERT INTO liuyan (`YY`, `shijian`, `xiaoxi`, `shifoubobao`, `banquan`) SELECT CONCAT('7', seq MOD "
               "500), CONCAT('2024-03-', LPAD(1 + seq MOD 28, 2, '0'), ' 10:00:00'), 'm', IF(seq MOD 50, 'yes', "
               "'no'), CONCAT('table', seq MOD 40) FROM seq_1_to_4000");
    db.execute("INSERT INTO userer (`user`, `pass`, `YY`, `banquan`) SELECT CONCAT('u', seq), 'p', CONCAT('5', seq), "
               "CONCAT('table', seq) FROM seq_1_to_2000");
    db.execute("INSERT INTO qwertyuiop (`YY号`, `昵称`) SELECT CONCAT('8', seq), 'n' FROM seq_1_to_2000");
    db.column("ANALYZE TABLE kaoqinbiao, liuyan, userer, qwertyuiop");
}

// The rows the session's statements have read so far, by key or by scan.
std::int64_t rows_read(const test_database& db) {
    auto status = db_query(db.connection(), "SHOW SESSION STATUS WHERE Variable_name IN ('Handler_read_key', "
                                            "'Handler_read_next', 'Handler_read_prev', 'Handler_read_rnd', "
                                            "'Handler_read_rnd_next')");
    std::int64_t total = 0;
    for (std::size_t i = 0, n = db_row_count(status); i < n; ++i, db_next_row(status)) {
        std::int64_t value = 0;
        db_read_field_at(status, 1, value);
        total += value;
    }
    return total;
}

struct look_up {
    const char* what;
    std::function<bool(db_connection*)> run;  // true when it found what it looks for
};

TEST(upgrade_keys, the_look_ups_read_through_the_keys_on_long_columns) {
    const QDateTime day(QDate(2024, 3, 5), QTime(10, 0));
    const std::vector<look_up> look_ups = {
        {"an account by name",
         [](db_connection* c) {
             return accounts_by_name(c, login_column_kind::user, "u17").value_or(std::vector<account_row>{}).size() ==
                    1;
         }},
        {"an account by YY number",
         [](db_connection* c) {
             return accounts_by_name(c, login_column_kind::yy, "517").value_or(std::vector<account_row>{}).size() == 1;
         }},
        {"a member in a staff table",
         [](db_connection* c) {
             auto rows = member_rows(c, "qwertyuiop", "817");
             return rows && rows->size() == 1;
         }},
        {"a member's day",
         [](db_connection* c) { return !attendance_rows_on(c, "717", gbk("2024年6月18日")).empty(); }},
        {"whether a member has a row of a day", [&](db_connection* c) { return has_row_of_day(c, "60001", day); }},
        {"an account's newest rows",
         [](db_connection* c) {
             auto rows = newest_attendance_rows(c, "table3", 30);
             return rows && rows->size() == 30;
         }},
        {"an account's members", [](db_connection* c) { return !attended_members(c, "table3")->empty(); }},
        {"an account's month", [](db_connection* c) { return !attended_days_of_month(c, "table3", 2024, 8)->empty(); }},
        {"an account's unread messages",
         [](db_connection* c) { return !unread_messages(c, "table10", {"2024-03-23"}).empty(); }},
    };
    for (const char* fixture : {"legacy_long_text.sql", "legacy_compact_rows.sql"}) {
        SCOPED_TRACE(fixture);
        test_database db(database_content::empty);
        ASSERT_TRUE(load_sql_script(db.connection(), std::string(STAFF_SOURCE_DIR) + "/tests/fixtures/" + fixture));
        ASSERT_TRUE(upgrade_tables(db.connection()));
        add_rows(db);
        for (const look_up& l : look_ups) {
            SCOPED_TRACE(l.what);
            const std::int64_t before = rows_read(db);
            EXPECT_TRUE(l.run(db.connection()));
            EXPECT_LT(rows_read(db) - before, rows_added / 10);
        }
    }
}

}  // namespace
