// The schema script and the staff tables.

#include "db/connection.h"
#include "records/staff_tables.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The first upgrade of an empty database reports each table it creates and the version row. The
// second run returns an empty list, so running the upgrade again changes nothing.
TEST(schema_test, loads_twice_and_holds_exactly_the_fixed_tables_and_one_version_row) {
    test_database db(database_content::empty);
    // A new database is made whole: the upgrade finds nothing to add to it.
    EXPECT_EQ(upgrade_tables(db.connection()),
              (std::vector<std::string>{"userer: created", "banben: created", "banben: added the version row v1.0",
                                        "kaoqinbiao: created", "liuyan: created"}));
    EXPECT_EQ(upgrade_tables(db.connection()), std::vector<std::string>{});
    auto tables = db.column("SHOW TABLES");
    // The list is sorted so that the comparison does not depend on the order SHOW TABLES returns.
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, (std::vector<std::string>{"banben", "kaoqinbiao", "liuyan", "userer"}));
    // is_staff_table must reject each fixed table's name, or these tables would be taken for staff
    // tables.
    for (const auto& table : tables)
        EXPECT_FALSE(is_staff_table(table)) << table;
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM banben"), "1");
    // CONCAT returns NULL if any argument is NULL, so "v1.0|" shows that xiazaidizhi holds an
    // empty string, not NULL.
    EXPECT_EQ(db.scalar("SELECT CONCAT(banbenhao, '|', xiazaidizhi) FROM banben"), "v1.0|");
    // A password hash fits.
    EXPECT_GE(std::stoi(db.scalar("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'userer' "
                                  "AND COLUMN_NAME = 'pass'")),
              128);
}

// The columns are compared in ordinal order, so a renamed, dropped, added or moved column fails
// the test.
TEST(schema_test, every_column_the_programs_write_exists) {
    test_database db;
    auto columns = [&](const std::string& table) {
        return db.column("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                         "AND TABLE_NAME = '" +
                         table + "' ORDER BY ORDINAL_POSITION");
    };
    using names = std::vector<std::string>;
    EXPECT_EQ(columns("userer"), (names{"id", "user", "pass", "name", "YY", "pingdao", "zhuangtai", "banquan"}));
    EXPECT_EQ(columns("banben"), (names{"banbenhao", "xiazaidizhi"}));
    EXPECT_EQ(columns("kaoqinbiao"),
              (names{"id", "昵称", "部门", "职位", "YY号", "在线时间", "是否出勤", "值班日期", "值班时间", "备注",
                     "消息留言", "状态", "上档时间", "下档时间", "所属用户表"}));
    EXPECT_EQ(columns("liuyan"), (names{"id", "YY", "shijian", "xiaoxi", "shifoubobao", "banquan"}));
    // This expects utf8mb4 as the character set of the database's text columns, which leaves room
    // for characters beyond the 3-byte range.
    EXPECT_EQ(db.scalar("SELECT DISTINCT CHARACTER_SET_NAME FROM information_schema.COLUMNS WHERE "
                        "TABLE_SCHEMA = DATABASE() AND CHARACTER_SET_NAME IS NOT NULL"),
              "utf8mb4");
}

// The table is rebuilt as an older form with the fourteen named columns but no id. This lets the
// test check how the upgrade numbers rows that are already there.
TEST(schema_test, an_attendance_table_without_its_id_gains_one_numbering_the_rows_in_order) {
    test_database db;
    db.execute("DROP TABLE kaoqinbiao");
    std::string columns;
    for (const char* name : {"昵称", "部门", "职位", "YY号", "在线时间", "是否出勤", "值班日期", "值班时间", "备注",
                             "消息留言", "状态", "上档时间", "下档时间", "所属用户表"})
        columns += std::string(columns.empty() ? "" : ", ") + "`" + name + "` varchar(255) NULL";
    db.execute("CREATE TABLE kaoqinbiao (" + columns + ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    // The old table's rows, in the order the programs wrote them.
    for (const char* yy : {"3003", "1001", "2002"})
        db.execute(std::string("INSERT INTO kaoqinbiao (`YY号`) VALUES ('") + yy + "')");

    // ASSERT stops the test if the upgrade failed, since the checks that follow need the new id.
    ASSERT_TRUE(upgrade_tables(db.connection()));
    EXPECT_EQ(upgrade_tables(db.connection()), std::vector<std::string>{});
    EXPECT_EQ(db.column("SELECT CONCAT(id, ' ', `YY号`) FROM kaoqinbiao ORDER BY id"),
              (std::vector<std::string>{"1 3003", "2 1001", "3 2002"}));
    // The row is inserted without an id, so the server's numbering must go on after the existing
    // rows: 3 rows, so the next id is 4.
    db.execute("INSERT INTO kaoqinbiao (`YY号`) VALUES ('4004')");
    EXPECT_EQ(db.scalar("SELECT id FROM kaoqinbiao WHERE `YY号` = '4004'"), "4");
}

TEST(schema_test, a_staff_table_is_created_with_its_thirteen_columns) {
    test_database db;
    const std::string statement = create_staff_table_statement("qwertyuiop");
    // rfind with position 0 only matches at the start, so this checks that the statement begins
    // with the CREATE TABLE prefix.
    EXPECT_EQ(statement.rfind("CREATE TABLE `qwertyuiop` (`昵称`  varchar(255) NULL ,`部门`", 0), 0u);
    // The key covers only 191 characters of YY号. At 4 bytes per utf8mb4 character that is 764
    // bytes, within 767.
    EXPECT_NE(statement.find("`状态`  varchar(255) NULL , KEY `member_yy` (`YY号`(191)))"), std::string::npos);
    ASSERT_TRUE(db_execute(db.connection(), statement));
    auto columns = db.column("SELECT CONCAT(COLUMN_NAME, ' ', COLUMN_TYPE, ' ', IS_NULLABLE) FROM "
                             "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                             "TABLE_NAME = 'qwertyuiop' ORDER BY ORDINAL_POSITION");
    // ASSERT rather than EXPECT, so the loop below never indexes past the end of either list.
    ASSERT_EQ(columns.size(), staff_columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns[i], std::string(staff_columns[i]) + " varchar(255) YES");
    EXPECT_TRUE(is_staff_table("qwertyuiop"));
    // The number is indexed, so that the clock-in client's look-up does not scan the table.
    EXPECT_EQ(db.column("SELECT CONCAT(INDEX_NAME, ' ', COLUMN_NAME) FROM information_schema.STATISTICS "
                        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'qwertyuiop'"),
              std::vector<std::string>{"member_yy YY号"});
    // Whatever the server's defaults: a table changed in transactions, a key that fits an
    // older server's 767 bytes, rows that hold thirteen long columns.
    EXPECT_EQ(db.scalar("SELECT CONCAT(ENGINE, ' ', ROW_FORMAT) FROM information_schema.TABLES "
                        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'qwertyuiop'"),
              "InnoDB Dynamic");
    // The query multiplies the key's prefix length by the character set's maximum bytes per
    // character, for example 191 × 4 = 764. It returns "1" when that is at most 767.
    EXPECT_EQ(db.scalar("SELECT s.SUB_PART * c.MAXLEN <= 767 FROM information_schema.STATISTICS s "
                        "JOIN information_schema.COLUMNS k ON k.TABLE_SCHEMA = s.TABLE_SCHEMA AND "
                        "k.TABLE_NAME = s.TABLE_NAME AND k.COLUMN_NAME = s.COLUMN_NAME "
                        "JOIN information_schema.CHARACTER_SETS c ON c.CHARACTER_SET_NAME = k.CHARACTER_SET_NAME "
                        "WHERE s.TABLE_SCHEMA = DATABASE() AND s.TABLE_NAME = 'qwertyuiop'"),
              "1");
}

TEST(schema_test, only_the_ten_letter_form_is_created) {
    struct name_case {
        const char* name;
        bool valid;
    };
    // Only exactly ten lowercase letters pass. Nine or eleven letters, a capital, a backtick or a
    // fixed table's six-letter name fail.
    for (auto [name, valid] : {name_case{"abcdefghij", true},
                               {"abcdefghi", false},
                               {"abcdefghijk", false},
                               {"abcdEfghij", false},
                               {"abc`efghij", false},
                               {"userer", false}}) {
        EXPECT_EQ(has_staff_table_name_form(name), valid) << name;
        // For a name that fails, the statement is empty rather than SQL built from the name.
        EXPECT_EQ(create_staff_table_statement(name).empty(), !valid) << name;
    }
    // is_staff_table is broader than the creation form: a twelve-letter name counts, and "Userer"
    // does not match "userer".
    EXPECT_TRUE(is_staff_table("someotherone"));
    EXPECT_TRUE(is_staff_table("Userer"));  // exact comparison
}

}  // namespace
