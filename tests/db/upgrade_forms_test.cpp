// The forms the upgrade gives an account table's id and password, and the programs' start-up
// check, agree: the check asks for the upgrade exactly where the upgrade changes something,
// and once it has run the check is content and a second run changes nothing. Every value
// stays. Columns that the programs never write take what a row leaves out.

#include "db/comparison_key.h"
#include "db/connection.h"
#include "records/messages.h"
#include "records/schema_check.h"
#include "records/staff_row_writes.h"
#include "records/staff_tables.h"
#include "stored_rows.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using texts = std::vector<std::string>;

// The rest of userer in every case, with its keys: only the id and the password differ.
const std::string account_columns =
    "`user` varchar(255) NOT NULL, `name` varchar(255) NULL, `YY` varchar(255) NULL, `pingdao` varchar(255) NULL, "
    "`zhuangtai` varchar(255) NULL, `banquan` varchar(255) NULL, KEY `userer_user` (`user`), KEY `userer_YY` (`YY`)";

struct form_case {
    const char* title;
    std::string columns;        // userer's id and pass (and what goes with them)
    std::string named;          // further columns the two rows give values for, ", `id`"
    std::string first, second;  // their values, ", 7"
    texts missing;              // what the check finds lacking
    texts said;                 // what the upgrade says of userer, in part
};

class upgrade_forms : public ::testing::Test {
protected:
    // userer in the case's form with two accounts, beside our other fixed tables.
    void make_accounts(const form_case& form) {
        db.execute("CREATE TABLE userer (" + form.columns + ", " + account_columns +
                   ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
        db.execute("INSERT INTO userer (`user`, `pass`, `YY`" + form.named + ") VALUES ('guanli', '123456', '50001'" +
                   form.first + "), ('laoban', '654321', '50002'" + form.second + ")");
        ASSERT_TRUE(run_sql_script(db.connection(), schema_path));
    }

    test_database db{database_content::empty};
};

TEST_F(upgrade_forms, the_check_asks_for_the_upgrade_exactly_where_it_changes_an_id_or_a_password) {
    const std::string pass = "`pass` varchar(255) NULL";
    const std::string id = "`id` INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY";
    const std::vector<form_case> cases = {
        // The id.
        {"ours", id + ", " + pass, "", "", "", {}, {}},
        {"a bigint AUTO_INCREMENT primary key",
         "`id` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, " + pass,
         "",
         "",
         "",
         {},
         {}},
        {"none", pass, "", "", "", {"userer.id"}, {"added id"}},
        {"int NOT NULL DEFAULT 0",
         "`id` int NOT NULL DEFAULT 0, " + pass,
         "",
         "",
         "",
         {"userer.id"},
         {"kept its own id values in old_id, NULL in rows added from now on", "added id"}},
        {"an int that repeats",
         "`id` int NULL, " + pass,
         ", `id`",
         ", 7",
         ", 7",
         {"userer.id"},
         {"kept its own id values in old_id"}},
        {"a varchar",
         "`id` varchar(20) NOT NULL, " + pass,
         ", `id`",
         ", 'a'",
         ", 'b'",
         {"userer.id"},
         {"kept its own id values in old_id"}},
        {"named in capitals",
         "`ID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, " + pass,
         "",
         "",
         "",
         {"userer.id"},
         {"kept its own ID values in old_id", "its primary key became the unique key old_primary"}},
        {"a primary key without AUTO_INCREMENT",
         "`id` int NOT NULL PRIMARY KEY, " + pass,
         ", `id`",
         ", 20",
         ", 10",
         {"userer.id"},
         {"kept its own id values in old_id", "its primary key became the unique key old_primary"}},
        {"AUTO_INCREMENT, unique, beside a primary key of another column",
         "`id` int NOT NULL AUTO_INCREMENT UNIQUE KEY, " + pass + ", PRIMARY KEY (`user`)",
         "",
         "",
         "",
         {"userer.id"},
         {"kept its own id values in old_id", "its primary key became the unique key old_primary"}},
        {"part of a primary key of two columns",
         "`id` int NOT NULL AUTO_INCREMENT, " + pass + ", PRIMARY KEY (`id`, `user`)",
         "",
         "",
         "",
         {"userer.id"},
         {"kept its own id values in old_id", "its primary key became the unique key old_primary"}},
        {"another column numbering the rows",
         "`uid` int NOT NULL AUTO_INCREMENT PRIMARY KEY, " + pass,
         "",
         "",
         "",
         {"userer.id"},
         {"kept the values of uid, which numbers no more rows", "its primary key became the unique key old_primary"}},
        {"old_id taken",
         "`old_id` varchar(8) NULL, `id` int NULL, " + pass,
         ", `old_id`, `id`",
         ", 'x', 1",
         ", 'y', 1",
         {"userer.id"},
         {"kept its own id values in old_id2"}},
        // The password, beside our id.
        {"varchar(128)", id + ", `pass` varchar(128) NULL", "", "", "", {}, {}},
        {"varchar(127)",
         id + ", `pass` varchar(127) NULL",
         "",
         "",
         "",
         {"userer.pass"},
         {"widened pass from varchar(127) to varchar(255)"}},
        {"char(32) NOT NULL with a default",
         id + ", `pass` char(32) NOT NULL DEFAULT '-'",
         "",
         "",
         "",
         {"userer.pass"},
         {"widened pass from char(32) to varchar(255)"}},
        {"char(200)", id + ", `pass` char(200) NULL", "", "", "", {}, {}},
        {"varbinary(32)",
         id + ", `pass` varbinary(32) NULL",
         "",
         "",
         "",
         {"userer.pass"},
         {"widened pass from varbinary(32) to varbinary(255)"}},
        {"binary(128)", id + ", `pass` binary(128) NULL", "", "", "", {}, {}},
        {"tinytext", id + ", `pass` tinytext NULL", "", "", "", {}, {}},
        {"tinytext in utf32",
         id + ", `pass` tinytext CHARACTER SET utf32 NULL",
         "",
         "",
         "",
         {"userer.pass"},
         {"widened pass from tinytext to varchar(255)"}},
        {"text", id + ", `pass` text NULL", "", "", "", {}, {}},
        {"blob", id + ", `pass` blob NULL", "", "", "", {}, {}},
        {"a number",
         id + ", `pass` int NULL",
         "",
         "",
         "",
         {"userer.pass"},
         {"widened pass from int(11) to varchar(255)"}},
        {"an enum", id + ", `pass` enum('123456', '654321') NULL", "", "", "", {"userer.pass"}, {"to varchar(255)"}},
    };
    for (const form_case& form : cases) {
        SCOPED_TRACE(form.title);
        make_accounts(form);
        const auto rows = stored_rows(db).at("userer");
        EXPECT_EQ(missing_schema_parts(db.connection()), form.missing);

        const auto changes = upgrade_tables(db.connection());
        ASSERT_TRUE(changes);
        texts said;
        for (const std::string& line : *changes)
            if (line.starts_with("userer: "))
                said.push_back(line);
        ASSERT_EQ(said.size(), form.said.empty() ? 0u : 1u) << testing::PrintToString(*changes);
        for (const std::string& fragment : form.said)
            EXPECT_NE(said.front().find(fragment), std::string::npos) << said.front() << "\nlacks " << fragment;
        EXPECT_EQ(missing_schema_parts(db.connection()), texts{});
        EXPECT_EQ(upgrade_tables(db.connection()), texts{});
        EXPECT_EQ(stored_rows(db).at("userer"), rows);
        // The programs add accounts: our id numbers them.
        db.execute("INSERT INTO userer (`user`, `pass`) VALUES ('xinren', 'x')");
        EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT id) FROM userer"), "3");
        db.execute("DROP TABLE userer");
    }
}

struct left_out_case {
    const char* column;   // a column of liuyan the programs never write
    const char* type;     // its type, NOT NULL without a default
    const char* read_as;  // an expression of the column
    const char* value;    // what a message stored without it holds there
};

// What a server of the earlier programs' days stored for a column that a row left out,
// the programs' strict mode unchanged.
TEST_F(upgrade_forms, columns_the_programs_never_write_take_what_a_row_leaves_out) {
    // clang-format off
    const std::vector<left_out_case> cases = {
        {"回复",        "varchar(255)", "`回复`",               ""},
        {"code",        "char(4)",      "`code`",               ""},
        {"raw",         "binary(2)",    "HEX(`raw`)",           "0000"},
        {"count",       "int",          "`count`",              "0"},
        {"price",       "decimal(5,2)", "`price`",              "0.00"},
        {"ratio",       "double",       "`ratio`",              "0"},
        {"flag",        "bit(1)",       "`flag` + 0",           "0"},
        {"day",         "date",         "`day`",                "0000-00-00"},
        {"moment",      "datetime",     "`moment`",             "0000-00-00 00:00:00"},
        {"clock",       "time",         "`clock`",              "00:00:00"},
        {"year_of",     "year",         "`year_of`",            "0000"},
        {"备注2",       "text",         "`备注2`",              ""},
        {"attachment",  "blob",         "HEX(`attachment`)",    ""},
        {"tags",        "set('a','b')", "`tags`",               ""},
        {"kind",        "enum('x','y')", "`kind`",              "x"},
        {"place",       "point",        "IFNULL(`place`, '-')", "-"},
    };
    // clang-format on
    std::string columns;
    texts read;
    for (const left_out_case& c : cases) {
        columns += std::string(", `") + c.column + "` " + c.type + " NOT NULL";
        read.push_back(c.read_as);
    }
    db.execute("CREATE TABLE liuyan (`YY` varchar(255), `shijian` varchar(255), `xiaoxi` varchar(255), "
               "`shifoubobao` varchar(16), `banquan` varchar(255)" +
               columns + ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    // A staff table's own id is such a column as well.
    db.execute(create_staff_table_statement("qwertyuiop"));
    db.execute("ALTER TABLE qwertyuiop ADD `id` int NOT NULL");
    ASSERT_TRUE(upgrade_tables(db.connection()));
    EXPECT_EQ(upgrade_tables(db.connection()), texts{});

    message_row message;
    message.yy = "60001";
    message.time = "2024-03-05 10:00:00";
    message.text = "hello";
    message.shown = "no";
    message.owner_table = "qwertyuiop";
    ASSERT_TRUE(insert_message(db.connection(), message));
    for (const left_out_case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(db.scalar(std::string("SELECT ") + c.read_as + " FROM liuyan"), c.value);
    }
    staff_row member;
    member.yy = "60001";
    ASSERT_TRUE(replace_member_row(db.connection(), "qwertyuiop", member));
    EXPECT_EQ(db.scalar("SELECT id FROM qwertyuiop"), "0");
}

struct text_column_case {
    const char* type;    // of a staff table's YY号, as an administrator made it
    const char* value;   // a member's, as SQL
    const char* shown;   // the text the server shows for it, before the upgrade and after
    bool becomes_text;   // whether the upgrade changes it
    const char* column;  // YY号 after the upgrade: its type, NULL and default
};

// A column that the programs write and compare as text but that holds numbers, dates or
// times: the check asks for the upgrade, which makes it text of the table's character set,
// each value the text it showed, NULL still NULL; then a typed number finds its member and
// the server lock's key can be made of it. Texts, and bytes that need not be text, stay.
TEST_F(upgrade_forms, a_column_of_numbers_dates_or_times_becomes_text_and_each_value_the_text_it_showed) {
    // clang-format off
    const std::vector<text_column_case> cases = {
        {"int",                      "60001",                 "60001",               true,  "varchar(255) YES NULL"},
        {"bigint unsigned NOT NULL DEFAULT 7",
                                     "60001",                 "60001",               true,  "varchar(255) NO '7'"},
        {"int(8) unsigned zerofill", "60001",                 "00060001",            true,  "varchar(255) YES NULL"},
        {"decimal(12,2)",            "60001.5",               "60001.50",            true,  "varchar(255) YES NULL"},
        {"double",                   "0.1",                   "0.1",                 true,  "varchar(255) YES NULL"},
        {"year",                     "2024",                  "2024",                true,  "varchar(255) YES NULL"},
        {"date",                     "'2024-03-05'",          "2024-03-05",          true,  "varchar(255) YES NULL"},
        {"datetime",                 "'2024-03-05 09:05:07'", "2024-03-05 09:05:07", true,  "varchar(255) YES NULL"},
        {"time",                     "'-12:00:01'",           "-12:00:01",           true,  "varchar(255) YES NULL"},
        {"varchar(32)",              "'60001'",               "60001",               false, "varchar(32) YES NULL"},
        {"text",                     "'60001'",               "60001",               false, "text YES NULL"},
        {"enum('60001','60002')",    "'60001'",               "60001",               false, "enum('60001','60002') YES NULL"},
        {"varbinary(32)",            "'60001'",               "60001",               false, "varbinary(32) YES NULL"},
    };
    // clang-format on
    ASSERT_TRUE(run_sql_script(db.connection(), schema_path));
    const std::string staff_columns =
        "`昵称` varchar(255), `部门` varchar(255), `职位` varchar(255), `QQ号` varchar(255), "
        "`微信号` varchar(255), `手机号码` varchar(255), `在线时间` varchar(255), "
        "`入会时间` varchar(255), `审核人` varchar(255), `地址` varchar(255), "
        "`备注` varchar(255), `状态` varchar(255)";
    for (const text_column_case& c : cases) {
        SCOPED_TRACE(c.type);
        db.execute("CREATE TABLE qwertyuiop (`YY号` " + std::string(c.type) + ", " + staff_columns +
                   ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
        db.execute("INSERT INTO qwertyuiop (`YY号`, `昵称`) VALUES (" + std::string(c.value) + ", '小明')");
        if (std::string(c.type).find("NOT NULL") == std::string::npos)
            db.execute("INSERT INTO qwertyuiop (`YY号`, `昵称`) VALUES (NULL, '小红')");
        const auto rows = stored_rows(db).at("qwertyuiop");
        EXPECT_EQ(db.scalar("SELECT CONCAT(`YY号`) FROM qwertyuiop WHERE `昵称` = '小明'"), c.shown);
        EXPECT_EQ(missing_schema_parts(db.connection()), c.becomes_text ? texts{"qwertyuiop.YY号"} : texts{});

        const auto changes = upgrade_tables(db.connection());
        ASSERT_TRUE(changes);
        ASSERT_EQ(changes->size(), 1u);
        EXPECT_EQ(changes->front().find("YY号 from ") != std::string::npos, c.becomes_text) << changes->front();
        EXPECT_EQ(missing_schema_parts(db.connection()), texts{});
        EXPECT_EQ(upgrade_tables(db.connection()), texts{});
        EXPECT_EQ(stored_rows(db).at("qwertyuiop"), rows);
        EXPECT_EQ(db.scalar("SELECT CONCAT_WS(' ', COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '-')) FROM "
                            "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'qwertyuiop' "
                            "AND COLUMN_NAME = 'YY号'"),
                  c.column);
        if (c.becomes_text) {
            EXPECT_EQ(db.scalar("SELECT `昵称` FROM qwertyuiop WHERE `YY号` = '" + std::string(c.shown) + "'"), "小明");
            EXPECT_TRUE(db_comparison_key(db.connection(), "qwertyuiop", "YY号", c.shown));
        }
        db.execute("DROP TABLE qwertyuiop");
    }
}

}  // namespace
