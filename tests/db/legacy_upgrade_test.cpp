// scripts/db-upgrade.sh on a database that the earlier programs made: what it adds, that
// every stored value stays, that it can be run again, and what a cut or a refusal in the
// middle leaves behind.

#include "db/connection.h"
#include "records/schema_check.h"
#include "records/staff_tables.h"
#include "stored_rows.h"
#include "tcp_fault_proxy.h"
#include "test_database.h"
#include "upgrade_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using texts = std::vector<std::string>;

// Every column but the ids: its table, name, type, character set, collation, NULL, default.
texts column_definitions(const test_database& db) {
    return db.column("SELECT CONCAT_WS(' ', TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, CHARACTER_SET_NAME, "
                     "COLLATION_NAME, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '-')) FROM information_schema.COLUMNS "
                     "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME <> 'id' "
                     "ORDER BY TABLE_NAME, ORDINAL_POSITION");
}

// SHOW CREATE TABLE of every table.
std::map<std::string, std::string> table_definitions(const test_database& db) {
    std::map<std::string, std::string> definitions;
    for (const std::string& table : db.column("SHOW TABLES")) {
        result_ptr shown = db_query(db.connection(), "SHOW CREATE TABLE `" + table + "`");
        db_read_field_at(shown, 1, definitions[table]);
    }
    return definitions;
}

// A fresh database holding the earlier programs' tables and rows.
std::unique_ptr<test_database> legacy_database() {
    auto db = std::make_unique<test_database>(database_content::empty);
    EXPECT_TRUE(load_sql_script(db->connection(), legacy_fixture_path));
    return db;
}

class legacy_upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server_socket_path().empty())
            << "the tests reach their server's owner over its socket: set STAFF_TEST_ADMIN_SOCKET";
    }
};

TEST_F(legacy_upgrade, keeps_every_stored_value_adds_what_is_missing_and_a_second_run_changes_nothing) {
    auto db = legacy_database();
    const auto rows = stored_rows(*db);
    ASSERT_EQ(rows.at("kaoqinbiao").size(), 9u);
    ASSERT_EQ(rows.at("qwertyuiop").size(), 4u);
    const texts columns = column_definitions(*db);
    EXPECT_EQ(missing_schema_parts(db->connection()),
              (texts{"userer.id", "userer.pass", "liuyan.id", "kaoqinbiao.id"}));

    // connection.ini names an application user that has no rights in the database yet.
    const std::string app_user = "legacy_app_" + std::to_string(getpid());
    ASSERT_TRUE(run_as_server_owner("CREATE USER '" + app_user + "'@'127.0.0.1' IDENTIFIED BY 'app-pass-1';\n"));
    struct dropped_at_end {
        std::string user;
        ~dropped_at_end() { run_as_server_owner("DROP USER IF EXISTS '" + user + "'@'127.0.0.1';\n"); }
    } app_account{app_user};
    connection_settings settings = db->settings();
    settings.user = app_user;
    settings.password = "app-pass-1";

    const script_run first = run_upgrade_script_as_owner(settings);
    ASSERT_EQ(first.status, 0) << first.errors;
    // One line per account and table it changed, saying what and why; staff tables
    // first, userer last.
    EXPECT_EQ(line_subjects(first.output),
              (texts{app_user + "@127.0.0.1", "qwertyuiop", "zxcvbnmasd", "liuyan", "kaoqinbiao", "userer"}));
    const std::map<std::string, texts> said = {
        {app_user + "@127.0.0.1", {"granted SELECT, INSERT, UPDATE, DELETE, CREATE on " + db->name()}},
        {"qwertyuiop", {"moved from MyISAM to InnoDB", "added key member_yy"}},
        {"zxcvbnmasd", {"added key member_yy"}},
        {"liuyan", {"moved from MyISAM to InnoDB", "added id", "added key liuyan_unread"}},
        {"kaoqinbiao",
         {"moved from MyISAM to InnoDB", "added id", "kaoqinbiao_member_day", "kaoqinbiao_owner,",
          "kaoqinbiao_owner_day"}},
        {"userer", {"added id", "widened pass from varchar(32) to varchar(255)", "userer_user", "userer_YY"}},
    };
    for (const std::string& line : first.output)
        for (const std::string& fragment : said.at(line.substr(0, line.find(": "))))
            EXPECT_NE(line.find(fragment), std::string::npos) << line << " lacks " << fragment;
    ASSERT_EQ(first.output.size(), 6u);
    EXPECT_EQ(first.output[2].find("InnoDB"), std::string::npos) << "zxcvbnmasd was InnoDB already";

    // Every value stays, in its place: the new ids number the rows in the order they were
    // stored. Only userer.pass changed its definition; the tables keep their character set.
    EXPECT_EQ(stored_rows(*db), rows);
    texts widened = columns;
    for (std::string& column : widened)
        if (column.starts_with("userer pass varchar(32) "))
            column.replace(0, 23, "userer pass varchar(255)");
    EXPECT_EQ(column_definitions(*db), widened);
    EXPECT_EQ(db->column("SELECT CONCAT_WS(' ', TABLE_NAME, ENGINE, TABLE_COLLATION) FROM information_schema.TABLES "
                         "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"),
              (texts{"banben MyISAM utf8mb3_general_ci", "kaoqinbiao InnoDB utf8mb3_general_ci",
                     "liuyan InnoDB utf8mb3_general_ci", "qwertyuiop InnoDB utf8mb3_general_ci",
                     "userer MyISAM utf8mb3_general_ci", "zxcvbnmasd InnoDB utf8mb3_general_ci"}));
    EXPECT_EQ(missing_schema_parts(db->connection()), texts{});

    const script_run second = run_upgrade_script_as_owner(settings);
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(second.output, texts{"database " + db->name() + " is up to date: nothing to change"});
    EXPECT_EQ(stored_rows(*db), rows);

    // The application user may now do what the programs do, registration included.
    db_connection* app = db_open(settings.host, settings.user, settings.password, settings.database, settings.port);
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(db_execute(app, "UPDATE userer SET zhuangtai = '在线' WHERE id = 1"));
    EXPECT_TRUE(db_execute(app, "INSERT INTO liuyan (YY, shifoubobao) VALUES ('60001', 'no')"));
    EXPECT_TRUE(db_execute(app, "DELETE FROM liuyan WHERE id = 5"));
    EXPECT_TRUE(db_execute(app, "CREATE TABLE `newaccount` (`YY号` varchar(255) NULL)"));
    db_close(app);
}

// A copy of the old tables loaded into a database made anew (utf8mb4): the staff tables
// of accounts registered afterwards take the old tables' character set, so that the values
// a member's rows copy into kaoqinbiao fit there.
TEST(legacy_upgrade_copy, new_staff_tables_take_the_character_set_of_the_old_tables) {
    auto db = legacy_database();
    db->execute("ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
    auto changes = upgrade_tables(db->connection());
    ASSERT_TRUE(changes);
    EXPECT_EQ(line_subjects(*changes),
              (texts{"database " + db->name(), "qwertyuiop", "zxcvbnmasd", "liuyan", "kaoqinbiao", "userer"}));
    db->execute(create_staff_table_statement("registered"));
    EXPECT_EQ(db->scalar("SELECT TABLE_COLLATION FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                         "AND TABLE_NAME = 'registered'"),
              "utf8mb3_general_ci");
    EXPECT_EQ(upgrade_tables(db->connection()), texts{});
}

struct stop_case {
    const char* title;
    std::string cut_after;          // the statement after whose answer the connection is cut
    std::string app_user;           // of connection.ini; the tests' own when empty
    std::string reason;             // what standard error must say
    bool rerun_mends;               // whether it says to run it again, or what to mend first
    std::set<std::string> changed;  // the tables upgraded when it stops; the others as they were
};

// However the upgrade stops, it says so with a reason and a non-zero status; each table is
// then as it was or upgraded (those whose change the server had answered), no value is
// lost, the programs' check tells the database apart until userer is upgraded, and a second
// run (once the cause is mended) completes the upgrade.
TEST_F(legacy_upgrade, a_stop_in_the_middle_leaves_each_table_as_it_was_or_upgraded_and_a_rerun_completes) {
    temporary_admin admin;
    ASSERT_TRUE(admin.created());
    std::map<std::string, std::string> before, upgraded;
    {
        auto reference = legacy_database();
        before = table_definitions(*reference);
        ASSERT_EQ(run_upgrade_script(reference->settings(), admin.environment()).status, 0);
        upgraded = table_definitions(*reference);
    }
    const std::vector<stop_case> cases = {
        {"cut before any change", "SET @app_user", "", "Lost connection", true, {}},
        {"cut after a staff table", "ALTER TABLE `qwertyuiop`", "", "Lost connection", true, {"qwertyuiop"}},
        {"cut after the attendance table",
         "ALTER TABLE `kaoqinbiao`",
         "",
         "Lost connection",
         true,
         {"qwertyuiop", "zxcvbnmasd", "liuyan", "kaoqinbiao"}},
        {"cut after the last table",
         "ALTER TABLE `userer`",
         "",
         "Lost connection",
         true,
         {"qwertyuiop", "zxcvbnmasd", "liuyan", "kaoqinbiao", "userer"}},
        {"an application user the server does not know", "", "nobody_here", "has no account on this server", false, {}},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.title);
        auto db = legacy_database();
        const auto rows = stored_rows(*db);
        tcp_fault_proxy proxy(db->settings().port);
        proxy.cut_after_statement(c.cut_after);
        connection_settings through_proxy = db->settings();
        through_proxy.port = proxy.port();
        if (!c.app_user.empty())
            through_proxy.user = c.app_user;

        const script_run stopped = run_upgrade_script(through_proxy, admin.environment());
        ASSERT_TRUE(admin.wait_until_idle());
        EXPECT_NE(stopped.status, 0);
        EXPECT_NE(stopped.errors.find(c.reason), std::string::npos) << stopped.errors;
        EXPECT_EQ(stopped.errors.find("run it again") != std::string::npos, c.rerun_mends) << stopped.errors;
        const auto found = table_definitions(*db);
        ASSERT_EQ(found.size(), before.size());
        std::set<std::string> changed;
        for (const auto& [table, definition] : found) {
            if (definition != before.at(table) && definition == upgraded.at(table))
                changed.insert(table);
            else
                EXPECT_EQ(definition, before.at(table));
        }
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(stored_rows(*db), rows);
        EXPECT_EQ(missing_schema_parts(db->connection())->empty(), found.at("userer") == upgraded.at("userer"));

        const script_run rerun = run_upgrade_script(db->settings(), admin.environment());
        EXPECT_EQ(rerun.status, 0) << rerun.errors;
        EXPECT_EQ(table_definitions(*db), upgraded);
        EXPECT_EQ(stored_rows(*db), rows);
    }
}

struct admin_case {
    const char* title;
    std::string rights;           // the administrator's, on the tests' database when it names {db}
    bool wrong_password;          // the administrator signs in with a wrong one
    bool app_user_has_no_rights;  // connection.ini names a user without rights
    std::string says;             // what standard error must say; empty: the upgrade runs
};

// Who may run the upgrade: an administrator with every right on the database alone does,
// where the application user lacks none. A failure that running it again cannot mend says
// what to mend instead, and changes nothing.
TEST_F(legacy_upgrade, an_administrator_of_the_database_alone_upgrades_it_and_a_refusal_says_what_to_mend) {
    const std::vector<admin_case> cases = {
        {"all rights on the database alone", "ALL PRIVILEGES ON `{db}`.*", false, false, ""},
        {"a wrong administrator password", "ALL PRIVILEGES ON *.*", true, false, "STAFF_DB_ADMIN_PASSWORD"},
        {"no right to alter the tables", "SELECT, INSERT, UPDATE, DELETE, CREATE ON `{db}`.*", false, false,
         "lacks a right that this step needs"},
        {"an application user without rights that the administrator cannot see", "ALL PRIVILEGES ON `{db}`.*", false,
         true, "lacks SELECT, INSERT, UPDATE, DELETE, CREATE on "},
    };
    const std::string app_user = "rightless_app_" + std::to_string(getpid());
    ASSERT_TRUE(run_as_server_owner("CREATE USER '" + app_user + "'@'127.0.0.1' IDENTIFIED BY 'app-pass-2';\n"));
    struct dropped_at_end {
        std::string user;
        ~dropped_at_end() { run_as_server_owner("DROP USER IF EXISTS '" + user + "'@'127.0.0.1';\n"); }
    } app_account{app_user};
    for (const admin_case& c : cases) {
        SCOPED_TRACE(c.title);
        auto db = legacy_database();
        const auto rows = stored_rows(*db);
        const auto before = table_definitions(*db);
        std::string rights = c.rights;
        if (const auto at = rights.find("{db}"); at != std::string::npos)
            rights.replace(at, 4, db->name());
        temporary_admin admin(rights, false);
        ASSERT_TRUE(admin.created());
        auto environment = admin.environment();
        if (c.wrong_password)
            environment["STAFF_DB_ADMIN_PASSWORD"] += "-wrong";
        connection_settings settings = db->settings();
        if (c.app_user_has_no_rights) {
            settings.user = app_user;
            settings.password = "app-pass-2";
        }

        const script_run run = run_upgrade_script(settings, environment);
        EXPECT_EQ(stored_rows(*db), rows);
        if (c.says.empty()) {
            EXPECT_EQ(run.status, 0) << run.errors;
            EXPECT_EQ(line_subjects(run.output), (texts{"qwertyuiop", "zxcvbnmasd", "liuyan", "kaoqinbiao", "userer"}));
            EXPECT_EQ(missing_schema_parts(db->connection()), texts{});
            continue;
        }
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("run it again"), std::string::npos) << run.errors;
        EXPECT_EQ(table_definitions(*db), before);
    }
}

}  // namespace
