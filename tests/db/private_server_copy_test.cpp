// The move to the private server as the README tells it: scripts/db-start.sh starts a server
// of its own (in a home folder of the test's), a copy of the earlier programs' database as
// MySQL 5.6's mysqldump wrote it is loaded with the README's command, and db-start.sh run
// again upgrades it keeping every row. A load that stopped before its end is named, and
// nothing is changed, until the whole copy is loaded.

#include "db/connection.h"
#include "db/connection_settings.h"
#include "loopback_port.h"
#include "records/schema_check.h"
#include "stored_rows.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using texts = std::vector<std::string>;

// The README's command, word for word, run in the folder that holds userzu.sql.
const char* const readme_load_command =
    "mariadb --no-defaults --socket=$HOME/.local/share/staff-records/mariadb/mysqld.sock -u\"$(id -un)\" userzu < "
    "userzu.sql";

const std::string mysql56_dump_path = std::string(STAFF_SOURCE_DIR) + "/tests/fixtures/legacy_mysql56_dump.sql";

struct shell_run {
    int status = -1;
    std::string output;
    std::string errors;
};

// A private server of the test's own: its user's home is a temporary folder, so that the
// README's paths hold as written, on a port where nothing listened. Stopped at the end.
class private_server_copy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        port_ = free_loopback_port();
    }
    void TearDown() override { run_shell("bash '" + source("scripts/db-stop.sh") + "'"); }

    static std::string source(const std::string& path) { return std::string(STAFF_SOURCE_DIR) + "/" + path; }
    std::string home() const { return home_.path().toStdString(); }
    std::string ini_folder() const { return home() + "/bin"; }

    // Runs a command of bash in the home folder as that user's shell would: HOME is the
    // folder, and none of the tests' own server settings reach it. Waits for its end.
    shell_run run_shell(const std::string& command) const {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_DATA_HOME", "STAFF_DB_DIR", "STAFF_DB_PORT", "STAFF_DB_PASSWORD", "STAFF_DB_OPTIONS",
              "STAFF_DB_TEST", "STAFF_DB_ADMIN_USER", "STAFF_DB_ADMIN_PASSWORD", "STAFF_DB_ADMIN_SOCKET"})
            variables.remove(name);
        variables.insert("HOME", home_.path());
        variables.insert("STAFF_DB_PORT", QString::number(port_));
        variables.insert("STAFF_DB_FAST", "1");
        QProcess shell;
        shell.setProcessEnvironment(variables);
        shell.setWorkingDirectory(home_.path());
        shell.start("bash", {"-c", QString::fromStdString(command)});
        shell_run run;
        if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit)
            return run;
        run.status = shell.exitCode();
        run.output = shell.readAllStandardOutput().toStdString();
        run.errors = shell.readAllStandardError().toStdString();
        return run;
    }
    shell_run start_server() const { return run_shell("bash '" + source("scripts/db-start.sh") + "' bin"); }
    // Loads `sql` as userzu.sql with the README's command.
    shell_run load_copy(const std::string& sql) const {
        std::ofstream(home() + "/userzu.sql", std::ios::binary) << sql;
        return run_shell(readme_load_command);
    }
    // As the server's owner, the way the README's command signs in.
    shell_run run_as_owner(const std::string& statements) const {
        return run_shell("mariadb --no-defaults --socket=$HOME/.local/share/staff-records/mariadb/mysqld.sock "
                         "-u\"$(id -un)\" -e \"" +
                         statements + "\"");
    }
    // A connection of the programs' user into userzu, as connection.ini beside them says.
    db_connection* open_userzu() const {
        const connection_settings settings = load_connection_settings(ini_folder() + "/connection.ini");
        return db_open(settings.host, settings.user, settings.password, "userzu", settings.port);
    }

private:
    QTemporaryDir home_;
    int port_ = 0;
};

std::string dump_text() {
    std::ifstream file(mysql56_dump_path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The tables of the database and how each is defined.
std::map<std::string, std::string> created_tables(db_connection* connection) {
    std::map<std::string, std::string> definitions;
    std::vector<std::string> names;
    result_ptr shown = db_query(connection, "SHOW TABLES");
    EXPECT_TRUE(shown);
    for (std::size_t i = 0, n = db_row_count(shown); i < n; ++i, db_next_row(shown)) {
        std::string name;
        db_read_field_at(shown, 0, name);
        names.push_back(name);
    }
    for (const std::string& name : names)
        db_read_field_at(db_query(connection, "SHOW CREATE TABLE `" + name + "`"), 1, definitions[name]);
    return definitions;
}

texts lines_of_text(const std::string& text) {
    texts lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(private_server_copy, a_mysql56_copy_loads_whole_and_the_next_start_upgrades_it_keeping_every_row) {
    const shell_run first = start_server();
    ASSERT_EQ(first.status, 0) << first.errors;

    const shell_run load = load_copy(dump_text());
    ASSERT_EQ(load.status, 0) << load.errors;
    db_connection* loaded = open_userzu();
    ASSERT_NE(loaded, nullptr);
    const auto rows = stored_rows(loaded);
    db_close(loaded);
    std::map<std::string, std::size_t> counts;
    for (const auto& [table, table_rows] : rows)
        counts[table] = table_rows.size();
    ASSERT_EQ(
        counts,
        (std::map<std::string, std::size_t>{
            {"banben", 1}, {"kaoqinbiao", 5}, {"liuyan", 3}, {"qwertyuiop", 3}, {"userer", 2}, {"zxcvbnmasd", 2}}));

    const shell_run upgrading = start_server();
    ASSERT_EQ(upgrading.status, 0) << upgrading.errors;
    texts subjects;
    for (const std::string& line : lines_of_text(upgrading.output))
        subjects.push_back(line.substr(0, line.find(": ")));
    subjects.pop_back();  // where the server listens
    EXPECT_EQ(subjects, (texts{"database userzu", "qwertyuiop", "zxcvbnmasd", "liuyan", "kaoqinbiao", "userer"}))
        << upgrading.output;
    db_connection* upgraded = open_userzu();
    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(stored_rows(upgraded), rows);
    EXPECT_EQ(missing_schema_parts(upgraded), texts{});
    db_close(upgraded);

    const shell_run again = start_server();
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(lines_of_text(again.output).front(), "database userzu is up to date: nothing to change");
}

struct stopped_load_case {
    const char* title;
    std::string loaded_through;  // the copy's text up to the end of the line that holds this
    std::string says;            // what db-start.sh names
};

TEST_F(private_server_copy, a_load_that_stopped_halfway_is_named_and_changes_nothing_until_the_whole_copy_is_loaded) {
    const std::vector<stopped_load_case> cases = {
        {"its attendance table refused", "DROP TABLE IF EXISTS `kaoqinbiao`;",
         "lacks tables that every database of the programs holds: kaoqinbiao"},
        {"stopped before the accounts", "-- Table structure for table `userer`",
         "userer holds no accounts, while these tables hold rows: kaoqinbiao, liuyan, qwertyuiop"},
        {"its accounts refused", "DROP TABLE IF EXISTS `userer`;",
         "lacks tables that every database of the programs holds: userer"},
    };
    const std::string dump = dump_text();
    for (const stopped_load_case& c : cases) {
        SCOPED_TRACE(c.title);
        // As the README starts: a new database, then the copy.
        run_as_owner("DROP DATABASE IF EXISTS userzu");
        ASSERT_EQ(start_server().status, 0);
        const std::size_t line = dump.find(c.loaded_through);
        ASSERT_NE(line, std::string::npos);
        ASSERT_EQ(load_copy(dump.substr(0, dump.find('\n', line) + 1)).status, 0);
        db_connection* connection = open_userzu();
        ASSERT_NE(connection, nullptr);
        const auto tables = created_tables(connection);
        const auto rows = stored_rows(connection);

        const shell_run refused = start_server();
        EXPECT_NE(refused.status, 0);
        EXPECT_NE(refused.errors.find(c.says), std::string::npos) << refused.errors;
        EXPECT_NE(refused.errors.find("probably stopped before its end"), std::string::npos) << refused.errors;
        EXPECT_EQ(created_tables(connection), tables);
        EXPECT_EQ(stored_rows(connection), rows);
        db_close(connection);
    }

    // Loaded again whole, the copy is upgraded.
    ASSERT_EQ(load_copy(dump).status, 0);
    const shell_run mended = start_server();
    EXPECT_EQ(mended.status, 0) << mended.errors;
    db_connection* connection = open_userzu();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(missing_schema_parts(connection), texts{});
    EXPECT_EQ(stored_rows(connection).at("userer").size(), 2u);
    db_close(connection);

    // Once upgraded, a database whose accounts were all removed is its users' own state,
    // not a load that stopped: it is served.
    ASSERT_EQ(run_as_owner("DELETE FROM userzu.userer").status, 0);
    const shell_run without_accounts = start_server();
    EXPECT_EQ(without_accounts.status, 0) << without_accounts.errors;
}

}  // namespace
