// scripts/db-upgrade.sh on the shapes in which administrators of the earlier programs left
// their database (tests/fixtures/legacy_*.sql): long text columns, COMPACT rows, columns of
// their own that a row cannot leave out, ids and primary keys of their own, numbers and
// dates where the programs write and compare texts. Each is brought to what the programs
// need, every stored value stays (an id of their own under its new name, a number as the
// text it showed), and a second run changes nothing.

#include "db/connection.h"
#include "records/schema_check.h"
#include "stored_rows.h"
#include "test_database.h"
#include "upgrade_script.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using texts = std::vector<std::string>;

// One fixture per case; `missing` is the exact, ordered list of "table.column" parts that the
// programs' schema check reports before the upgrade, and `said` holds, per table, fragments that
// must each appear somewhere in that table's output line, not the whole line.
struct shape_case {
    const char* fixture;                // in tests/fixtures/
    texts missing;                      // what the programs' check finds lacking first
    std::map<std::string, texts> said;  // what the upgrade says of each table, in part
};

// Built once on the first call and handed out by reference, so every pass of the test's loop reads
// the same cases.
const std::vector<shape_case>& shape_cases() {
    static const std::vector<shape_case> cases = {
        {"legacy_long_text.sql",
         {"userer.id", "userer.pass", "liuyan.id", "kaoqinbiao.id"},
         {{"qwertyuiop", {"moved from MyISAM to InnoDB", "added key member_yy", "YY号 by its first 768 characters"}},
          {"zxcvbnmasd", {"added key member_yy, for looking a member up by number"}},
          {"liuyan",
           {"added id", "liuyan_unread", "shifoubobao by its first 384 characters",
            "banquan by its first 384 characters"}},
          {"kaoqinbiao",
           {"added id", "kaoqinbiao_member_day", "kaoqinbiao_owner,", "kaoqinbiao_owner_day",
            "所属用户表 by its first 768 characters", "是否出勤 by its first 255 characters"}},
          {"userer",
           {"added id", "widened pass from varbinary(32) to varbinary(255)", "user by its first 250 characters",
            "YY by its first 250 characters"}}}},
        {"legacy_compact_rows.sql",
         {"userer.id", "liuyan.id", "kaoqinbiao.id"},
         {{"qwertyuiop", {"生日 '0000-00-00'", "YY号 by its first 191 characters"}},
          {"zxcvbnmasd", {"moved from MyISAM to InnoDB", "added key member_yy, for looking a member up by number"}},
          {"liuyan", {"added id", "备注2 ''", "回复 ''", "banquan by its first 191 characters"}},
          {"kaoqinbiao", {"added id", "ip ''", "打卡次数 0", "值班日期 by its first 191 characters"}},
          {"userer", {"added id", "email ''", "注册时间 '0000-00-00 00:00:00'", "user by its first 191 characters"}}}},
        {"legacy_foreign_ids.sql",
         {"userer.id", "userer.pass", "liuyan.id", "kaoqinbiao.id"},
         {{"qwertyuiop", {"added key member_yy"}},
          {"zxcvbnmasd", {"added key member_yy"}},
          {"liuyan",
           {"moved from MyISAM to InnoDB", "kept its own id values in old_id",
            "its primary key became the unique key old_primary", "added id"}},
          {"kaoqinbiao", {"moved from MyISAM to InnoDB", "kept its own id values in old_id", "added id"}},
          {"userer", {"kept its own id values in old_id", "added id", "widened pass"}}}},
        {"legacy_other_keys.sql",
         {"userer.id", "userer.pass", "liuyan.id", "kaoqinbiao.id"},
         {{"qwertyuiop", {"added key member_yy"}},
          {"zxcvbnmasd", {"added key member_yy"}},
          {"liuyan", {"its primary key became the unique key old_primary", "added id"}},
          {"kaoqinbiao",
           {"kept the values of uid, which numbers no more rows", "its primary key became the unique key old_primary",
            "added id"}},
          {"userer", {"kept its own id values in old_id", "its primary key became the unique key old_primary"}}}},
        {"legacy_number_columns.sql",
         {"userer.id", "liuyan.id", "kaoqinbiao.id", "kaoqinbiao.YY号", "liuyan.YY", "liuyan.shijian",
          "qwertyuiop.YY号", "qwertyuiop.QQ号", "qwertyuiop.手机号码", "qwertyuiop.入会时间", "userer.YY",
          "zxcvbnmasd.YY号"},
         {{"qwertyuiop",
           {"YY号 from int(11) to varchar(191)", "QQ号 from bigint(20) to varchar(255)",
            "手机号码 from bigint(20) to varchar(255)", "入会时间 from date to varchar(255)"}},
          {"zxcvbnmasd", {"YY号 from bigint(20) unsigned to varchar(255)"}},
          {"liuyan", {"added id", "YY from int(11) to varchar(255)", "shijian from datetime to varchar(255)"}},
          {"kaoqinbiao", {"added id", "YY号 from int(11) to varchar(255)", "kaoqinbiao_member_day"}},
          {"userer", {"added id", "YY from bigint(20) to varchar(255)", "userer_YY"}}}},
    };
    return cases;
}

// SetUp asserts that the server socket path is set; a failed ASSERT there stops the test before
// its body runs, so the test fails instead of being skipped.
class legacy_shapes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server_socket_path().empty())
            << "the tests reach their server's owner over its socket: set STAFF_TEST_ADMIN_SOCKET";
    }
};

// Each case starts from its own empty database, so one fixture's tables never reach the next case.
TEST_F(legacy_shapes, each_is_upgraded_keeping_every_stored_value_and_a_second_run_changes_nothing) {
    for (const shape_case& shape : shape_cases()) {
        // Tags every failure below with the fixture's file name, because all five cases share one
        // test.
        SCOPED_TRACE(shape.fixture);
        test_database db(database_content::empty);
        ASSERT_TRUE(
            load_sql_script(db.connection(), std::string(STAFF_SOURCE_DIR) + "/tests/fixtures/" + shape.fixture));
        const auto rows = stored_rows(db);
        // Compared as an ordered vector, so the check must report the parts in exactly this order,
        // e.g. "userer.id" before "userer.pass".
        EXPECT_EQ(missing_schema_parts(db.connection()), shape.missing);

        const script_run first = run_upgrade_script_as_owner(db.settings());
        ASSERT_EQ(first.status, 0) << first.errors;
        // Exactly one line per table, in this order; this also keeps the lookup below from being
        // given a subject that `said` lacks.
        EXPECT_EQ(line_subjects(first.output), (texts{"qwertyuiop", "zxcvbnmasd", "liuyan", "kaoqinbiao", "userer"}));
        // The subject is everything before the first ": "; `said.at` throws for a subject that
        // `said` does not hold, which gtest reports as a failure.
        for (const std::string& line : first.output)
            for (const std::string& fragment : shape.said.at(line.substr(0, line.find(": "))))
                EXPECT_NE(line.find(fragment), std::string::npos) << line << "\nlacks " << fragment;
        // The upgrade may rename, widen or retype columns, but no stored value may change.
        EXPECT_EQ(stored_rows(db), rows);
        // After one run, the programs' check must find nothing lacking.
        EXPECT_EQ(missing_schema_parts(db.connection()), texts{});

        // A second run on the upgraded database must find nothing to do: exactly one "up to date"
        // line, and rows identical to the snapshot taken before the first run.
        const script_run second = run_upgrade_script_as_owner(db.settings());
        EXPECT_EQ(second.status, 0) << second.errors;
        EXPECT_EQ(second.output, texts{"database " + db.name() + " is up to date: nothing to change"});
        EXPECT_EQ(stored_rows(db), rows);
    }
}

}  // namespace
