// scripts/db-upgrade.sh on a database that the earlier programs filled through a latin1
// connection (tests/fixtures/latin1_userzu.sql): every text afterwards reads as they
// showed it, a second run changes nothing, a cut run leaves each table as it was or
// converted, and a database that is genuinely latin1 or UTF-8 already is not touched.

#include "db/connection.h"
#include "records/staff_tables.h"
#include "tcp_fault_proxy.h"
#include "test_database.h"
#include "upgrade_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using texts = std::vector<std::string>;

const std::string latin1_fixture_path = std::string(STAFF_SOURCE_DIR) + "/tests/fixtures/latin1_userzu.sql";

std::string latin1_join(const texts& parts, const std::string& separator) {
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : separator) + part;
    return joined;
}

// A fresh database filled the way the earlier programs filled theirs: the fixture sent as
// it stands through a latin1 connection.
std::unique_ptr<test_database> latin1_filled_database() {
    auto db = std::make_unique<test_database>(database_content::empty);
    std::ifstream file(latin1_fixture_path);
    std::ostringstream script;
    script << file.rdbuf();
    EXPECT_TRUE(query_as_client_of(db->name(), "latin1", script.str())) << "the fixture did not load";
    return db;
}

// What a client announcing `character_set` reads of every table (by the name it reads):
// its column names, then each row's values in stored order (by id once there is one; NULL
// reads as NULL). Left out: the ids the upgrade adds, and userer.pass, which holds the GBK
// of typed passwords (checked on its own). Rows are read by position, as a latin1 client
// cannot name a column whose real name is Chinese.
using tables_as_read = std::map<std::string, texts>;

tables_as_read latin1_read_tables(const std::string& database, const std::string& character_set) {
    auto columns = query_as_client_of(database, character_set,
                                      "SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                                      "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, ORDINAL_POSITION;\n");
    EXPECT_TRUE(columns);
    std::map<std::string, texts> names;
    for (const std::string& line : columns.value_or(texts{}))
        names[line.substr(0, line.find('\t'))].push_back(line.substr(line.find('\t') + 1));
    auto left_out = [](const std::string& table, const std::string& column) {
        return column == "id" || (table == "userer" && column == "pass");
    };
    tables_as_read read;
    std::string statements;
    for (const auto& [table, columns_of_table] : names) {
        texts kept;
        for (const std::string& column : columns_of_table)
            if (!left_out(table, column))
                kept.push_back(column);
        read[table].push_back("columns: " + latin1_join(kept, ","));
        const bool with_id =
            std::find(columns_of_table.begin(), columns_of_table.end(), "id") != columns_of_table.end();
        statements += "SELECT '" + table + "', x.* FROM `" + table + "` x" + (with_id ? " ORDER BY x.id" : "") + ";\n";
    }
    auto rows = query_as_client_of(database, character_set, statements);
    EXPECT_TRUE(rows);
    for (const std::string& line : rows.value_or(texts{})) {
        std::istringstream fields(line);
        std::string table, value;
        std::getline(fields, table, '\t');
        texts kept;
        for (std::size_t place = 0; std::getline(fields, value, '\t'); ++place)
            if (place < names[table].size() && !left_out(table, names[table][place]))
                kept.push_back(value);
        read[table].push_back(latin1_join(kept, "|"));
    }
    return read;
}

// SHOW CREATE TABLE of every table, by the name our connection reads.
std::map<std::string, std::string> latin1_table_definitions(const test_database& db) {
    std::map<std::string, std::string> definitions;
    for (const std::string& table : db.column("SHOW TABLES")) {
        result_ptr shown = db_query(db.connection(), "SHOW CREATE TABLE `" + table + "`");
        db_read_field_at(shown, 1, definitions[table]);
    }
    return definitions;
}

// The character sets of a table's text columns.
std::set<std::string> latin1_character_sets_of(const test_database& db, const std::string& table) {
    const texts sets =
        db.column("SELECT DISTINCT CHARACTER_SET_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                  "AND CHARACTER_SET_NAME IS NOT NULL AND TABLE_NAME = '" +
                  table + "'");
    return {sets.begin(), sets.end()};
}

// The line the script printed about `subject` ("subject: ..."); empty when none.
std::string latin1_line_about(const texts& output, const std::string& subject) {
    for (const std::string& line : output)
        if (line.starts_with(subject + ": "))
            return line;
    return {};
}

class latin1_upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server_socket_path().empty())
            << "the tests reach their server's owner over its socket: set STAFF_TEST_ADMIN_SOCKET";
    }
};

TEST_F(latin1_upgrade, every_text_reads_as_the_earlier_programs_showed_it_and_a_second_run_changes_nothing) {
    auto db = latin1_filled_database();
    const tables_as_read shown = latin1_read_tables(db->name(), "latin1");
    ASSERT_EQ(shown.size(), 6u);
    // What the earlier programs read back: the UTF-8 they sent, names included.
    ASSERT_EQ(shown.at("qwertyuiop").front(),
              "columns: 昵称,部门,职位,YY号,QQ号,微信号,手机号码,在线时间,入会时间,审核人,地址,备注,状态");
    EXPECT_EQ(query_as_client_of(db->name(), "latin1", "SELECT HEX(pass) FROM userer;\n"),
              (texts{"616263313233", "C3DCC2EB"}));

    const script_run first = run_upgrade_script_as_owner(db->settings());
    ASSERT_EQ(first.status, 0) << first.errors;
    // The database first, then the tables that show nothing of their own (banben holds
    // ASCII only), then the others as the rest of the upgrade orders them.
    ASSERT_GE(first.output.size(), 7u);
    EXPECT_EQ(texts(first.output.begin(), first.output.begin() + 7),
              (texts{"database " + db->name() + ": new tables take utf8mb4 (was latin1)",
                     latin1_line_about(first.output, "banben"), latin1_line_about(first.output, "qwertyuiop"),
                     latin1_line_about(first.output, "zxcvbnmasd"), latin1_line_about(first.output, "liuyan"),
                     latin1_line_about(first.output, "kaoqinbiao"), latin1_line_about(first.output, "userer")}));
    const std::map<std::string, texts> said = {
        {"banben", {"now utf8mb4: banbenhao, xiazaidizhi", "1 row"}},
        {"qwertyuiop",
         {"now utf8mb4: 昵称, 部门, 职位, YY号", "columns given the UTF-8 names they were made with: 昵称, 部门",
          "4 rows"}},
        {"zxcvbnmasd", {"columns given the UTF-8 names", "3 rows"}},
        {"liuyan", {"now utf8mb4: YY, shijian, xiaoxi, shifoubobao, banquan", "3 rows"}},
        {"kaoqinbiao",
         {"columns given the UTF-8 names they were made with: 昵称", "rows now dynamic",
          "key member_day kept to `YY号`(191), `值班日期`(191)", "8 rows"}},
        {"userer",
         {"now utf8mb4: user, name, YY, pingdao, zhuangtai, banquan",
          "read as the GBK of typed passwords, now utf8mb4: pass", "2 rows"}},
    };
    for (const auto& [table, fragments] : said)
        for (const std::string& fragment : fragments)
            EXPECT_NE(latin1_line_about(first.output, table).find(fragment), std::string::npos)
                << table << " lacks " << fragment;

    // Byte for byte what the earlier programs showed, now through a utf8mb4 connection;
    // the passwords as the text that was typed.
    EXPECT_EQ(latin1_read_tables(db->name(), "utf8mb4"), shown);
    EXPECT_EQ(db->column("SELECT pass FROM userer ORDER BY id"), (texts{"abc123", "密码"}));
    for (const std::string table : {"qwertyuiop", "zxcvbnmasd"})
        EXPECT_EQ(db->column("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                             "AND TABLE_NAME = '" +
                             std::string(table) + "' ORDER BY ORDINAL_POSITION"),
                  texts(staff_columns.begin(), staff_columns.end()));
    const texts marks = db->column("SELECT DISTINCT `是否出勤` FROM kaoqinbiao");
    EXPECT_EQ(std::set<std::string>(marks.begin(), marks.end()), (std::set<std::string>{"", "×", "√"}));
    EXPECT_EQ(db->column("SELECT COUNT(*) FROM kaoqinbiao WHERE `昵称` = '待获取'"), texts{"2"});
    EXPECT_EQ(db->scalar("SELECT `昵称` FROM zxcvbnmasd WHERE `YY号` = '60102'"), "星星😀");
    EXPECT_EQ(db->scalar("SELECT name FROM userer WHERE user = 'laoban'"), "老板😀");
    EXPECT_EQ(db->column("SELECT DISTINCT CHARACTER_SET_NAME FROM information_schema.COLUMNS "
                         "WHERE TABLE_SCHEMA = DATABASE() AND CHARACTER_SET_NAME IS NOT NULL"),
              texts{"utf8mb4"});
    EXPECT_EQ(db->scalar("SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA "
                         "WHERE SCHEMA_NAME = DATABASE()"),
              "utf8mb4");

    const auto definitions = latin1_table_definitions(*db);
    const script_run second = run_upgrade_script_as_owner(db->settings());
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(second.output, texts{"database " + db->name() + " is up to date: nothing to change"});
    EXPECT_EQ(latin1_table_definitions(*db), definitions);
    EXPECT_EQ(latin1_read_tables(db->name(), "utf8mb4"), shown);
}

struct latin1_beside_case {
    std::string table;           // as it is named afterwards
    std::string said;            // a part of its line
    std::set<std::string> sets;  // the character sets of its text columns afterwards
    texts rows;                  // its rows afterwards, read through utf8mb4
};

// Tables of an administrator's own beside the earlier programs' ones: one made in utf8
// through the same latin1 connection is recovered like theirs (its key kept within MyISAM's
// 1000 bytes); genuine latin1 text, and a column that also holds text written through a
// utf8mb4 connection, stay as they are.
TEST_F(latin1_upgrade, text_that_no_latin1_connection_stored_stays_as_it_is_and_is_said) {
    auto db = latin1_filled_database();
    ASSERT_TRUE(query_as_client_of(db->name(), "latin1",
                                   "CREATE TABLE `公告` (`内容` varchar(255), `作者` varchar(20), KEY `内容` (`内容`)) "
                                   "ENGINE=MyISAM DEFAULT CHARSET=utf8;\n"
                                   "INSERT INTO `公告` VALUES ('明天开会', '管理员');\n"
                                   "CREATE TABLE `both_ways` (`note` varchar(40)) DEFAULT CHARSET=utf8mb4;\n"
                                   "INSERT INTO `both_ways` VALUES ('假的');\n"));
    db->execute("CREATE TABLE `kunden` (`name` varchar(40), `code` varchar(8)) DEFAULT CHARSET=latin1");
    db->execute("INSERT INTO `kunden` VALUES ('Müller', 'A1'), ('Köln', NULL)");
    db->execute("INSERT INTO `both_ways` VALUES ('真的')");
    const std::string through_latin1 = db->scalar("SELECT note FROM both_ways LIMIT 1");

    const script_run first = run_upgrade_script_as_owner(db->settings());
    ASSERT_EQ(first.status, 0) << first.errors;
    const std::vector<latin1_beside_case> cases = {
        {"公告", "now utf8mb4: 内容, 作者; renamed from ", {"utf8mb4"}, {"明天开会|管理员"}},
        {"公告", "key å†…å®¹ kept to `内容`(250), to fit", {"utf8mb4"}, {"明天开会|管理员"}},
        {"kunden",
         "now utf8mb4: code; left as latin1, not UTF-8: name; 2 rows",
         {"latin1", "utf8mb4"},
         {"Müller|A1", "Köln"}},
        {"both_ways",
         "left as they are, also holding text not stored through latin1: note",
         {"utf8mb4"},
         {through_latin1, "真的"}},
    };
    for (const latin1_beside_case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_NE(latin1_line_about(first.output, c.table).find(c.said), std::string::npos)
            << latin1_line_about(first.output, c.table);
        EXPECT_EQ(latin1_character_sets_of(*db, c.table), c.sets);
        EXPECT_EQ(db->column("SELECT CONCAT_WS('|', " +
                             latin1_join(db->column("SELECT CONCAT('`', COLUMN_NAME, '`') FROM "
                                                    "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                                    "AND TABLE_NAME = '" +
                                                    c.table + "' ORDER BY ORDINAL_POSITION"),
                                         ", ") +
                             ") FROM `" + c.table + "`"),
                  c.rows);
    }
    EXPECT_EQ(db->scalar("SELECT `昵称` FROM qwertyuiop WHERE `YY号` = '60001'"), "小明");

    const script_run second = run_upgrade_script_as_owner(db->settings());
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(second.output, texts{"database " + db->name() + " is up to date: nothing to change"});
}

struct latin1_cut_case {
    const char* title;
    std::string cut_after;            // the statement after whose answer the connection is cut
    std::set<std::string> converted;  // the tables converted by then
    std::size_t copies_left;          // copies of a table that the cut leaves beside it
};

// However the conversion is cut, each table is as it was or converted, whole, beside at most
// a copy that the next run removes before it completes the upgrade.
TEST_F(latin1_upgrade, a_cut_run_leaves_each_table_as_it_was_or_converted_and_a_rerun_completes) {
    temporary_admin admin;
    ASSERT_TRUE(admin.created());
    std::map<std::string, std::string> before, upgraded;
    tables_as_read shown;
    {
        auto reference = latin1_filled_database();
        before = latin1_table_definitions(*reference);
        shown = latin1_read_tables(reference->name(), "latin1");
        ASSERT_EQ(run_upgrade_script(reference->settings(), admin.environment()).status, 0);
        upgraded = latin1_table_definitions(*reference);
    }
    const std::set<std::string> staff_first = {"banben", "qwertyuiop"};
    const std::vector<latin1_cut_case> cases = {
        {"cut while the catalogue is read", "CREATE TEMPORARY TABLE latin1_columns", {}, 0},
        {"cut after a copy was made", "CREATE TABLE `~utf8mb4~", {}, 1},
        {"cut after a copy was filled", "INSERT INTO `~utf8mb4~", {}, 1},
        {"cut after the copy of a table took its place", "RENAME TABLE `banben`", {"banben"}, 1},
        {"cut after a table was done", "DROP TABLE `~latin1~", {"banben"}, 0},
        {"cut after a staff table took its place", "RENAME TABLE `qwertyuiop`", staff_first, 1},
        {"cut after the attendance table took its place",
         "RENAME TABLE `kaoqinbiao`",
         {"banben", "qwertyuiop", "zxcvbnmasd", "liuyan", "kaoqinbiao"},
         1},
    };
    for (const latin1_cut_case& c : cases) {
        SCOPED_TRACE(c.title);
        auto db = latin1_filled_database();
        tcp_fault_proxy proxy(db->settings().port);
        proxy.cut_after_statement(c.cut_after);
        connection_settings through_proxy = db->settings();
        through_proxy.port = proxy.port();

        const script_run stopped = run_upgrade_script(through_proxy, admin.environment());
        ASSERT_TRUE(admin.wait_until_idle());
        EXPECT_NE(stopped.status, 0);
        EXPECT_NE(stopped.errors.find("Lost connection"), std::string::npos) << stopped.errors;

        const tables_as_read as_latin1 = latin1_read_tables(db->name(), "latin1");
        const tables_as_read as_utf8 = latin1_read_tables(db->name(), "utf8mb4");
        const auto definitions = latin1_table_definitions(*db);
        std::set<std::string> converted;
        std::size_t copies = 0;
        for (const auto& [table, definition] : definitions) {
            if (table.starts_with("~utf8mb4~") || table.starts_with("~latin1~")) {
                ++copies;
                continue;
            }
            ASSERT_TRUE(before.count(table)) << table;
            if (definition == before.at(table)) {
                EXPECT_EQ(as_latin1.at(table), shown.at(table));
            } else {
                converted.insert(table);
                EXPECT_EQ(as_utf8.at(table), shown.at(table));
                EXPECT_EQ(latin1_character_sets_of(*db, table), std::set<std::string>{"utf8mb4"});
            }
        }
        EXPECT_EQ(converted, c.converted);
        EXPECT_EQ(copies, c.copies_left);
        EXPECT_EQ(definitions.size(), before.size() + copies);

        const script_run rerun = run_upgrade_script(db->settings(), admin.environment());
        EXPECT_EQ(rerun.status, 0) << rerun.errors;
        std::size_t removed = 0;
        for (const std::string& line : rerun.output)
            removed +=
                line.find(": removed, a copy that an upgrade cut off in the middle left behind") != std::string::npos;
        EXPECT_EQ(removed, c.copies_left);
        EXPECT_EQ(latin1_table_definitions(*db), upgraded);
        EXPECT_EQ(latin1_read_tables(db->name(), "utf8mb4"), shown);
        EXPECT_EQ(db->column("SELECT pass FROM userer ORDER BY id"), (texts{"abc123", "密码"}));
    }
}

struct latin1_untouched_case {
    const char* title;
    std::function<void(test_database&)> fill;
};

// Text that no latin1 connection stored (genuine latin1, the 3-byte utf8 of the earlier
// programs on a UTF-8 server, our own utf8mb4) keeps its bytes, names and character sets.
TEST_F(latin1_upgrade, a_database_that_no_latin1_connection_filled_is_not_touched) {
    const std::vector<latin1_untouched_case> cases = {
        {"genuinely latin1",
         [](test_database& db) {
             db.execute("ALTER DATABASE CHARACTER SET latin1");
             db.execute("CREATE TABLE `städte` (`name` varchar(40), `land` varchar(40)) DEFAULT CHARSET=latin1");
             db.execute("INSERT INTO `städte` VALUES ('Köln', 'Deutschland'), ('Zürich', 'Schweiz'), ('Lyon', NULL)");
             db.execute("CREATE TABLE `plain` (`code` varchar(8)) DEFAULT CHARSET=latin1");
             db.execute("INSERT INTO `plain` VALUES ('A1')");
         }},
        {"the 3-byte utf8 of the earlier programs",
         [](test_database& db) { ASSERT_TRUE(load_sql_script(db.connection(), legacy_fixture_path)); }},
        {"utf8mb4",
         [](test_database& db) {
             ASSERT_TRUE(upgrade_tables(db.connection()));
             db.execute(create_staff_table_statement("abcdefghij"));
             db.execute("INSERT INTO abcdefghij (`昵称`, `YY号`, `备注`) VALUES ('小明', '60001', 'Ã© stays')");
         }},
    };
    for (const latin1_untouched_case& c : cases) {
        SCOPED_TRACE(c.title);
        test_database db(database_content::empty);
        c.fill(db);
        const tables_as_read as_latin1 = latin1_read_tables(db.name(), "latin1");
        const tables_as_read as_utf8 = latin1_read_tables(db.name(), "utf8mb4");
        std::map<std::string, std::set<std::string>> sets;
        for (const auto& [table, rows] : as_utf8)
            sets[table] = latin1_character_sets_of(db, table);

        const script_run run = run_upgrade_script_as_owner(db.settings());
        ASSERT_EQ(run.status, 0) << run.errors;
        for (const std::string& line : run.output)
            EXPECT_TRUE(line.find("UTF-8") == std::string::npos && line.find("left as") == std::string::npos) << line;
        const tables_as_read after_latin1 = latin1_read_tables(db.name(), "latin1");
        const tables_as_read after_utf8 = latin1_read_tables(db.name(), "utf8mb4");
        // Each table as both kinds of client read it (the names too differ between them).
        for (const auto& [table, rows] : as_utf8) {
            SCOPED_TRACE(table);
            ASSERT_TRUE(after_utf8.count(table));
            EXPECT_EQ(after_utf8.at(table), rows);
            EXPECT_EQ(latin1_character_sets_of(db, table), sets.at(table));
        }
        for (const auto& [table, rows] : as_latin1) {
            ASSERT_TRUE(after_latin1.count(table));
            EXPECT_EQ(after_latin1.at(table), rows);
        }
    }
}

}  // namespace
