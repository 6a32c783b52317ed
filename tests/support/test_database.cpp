/*
 * Gives each test its own MariaDB database. The database is created under a fresh name, opened,
 * optionally loaded with the schema and upgrade, made the active connection settings, and dropped
 * on destruction. run_sql_text splits script text into statements at lines ending in ';' and
 * collects the first column of every result row. upgrade_tables feeds the rows returned by the
 * plan script back in as statements.
 */
#include "test_database.h"

#include "platform/run_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

connection_settings test_server_settings() {
    // An empty STAFF_TEST_CONNECTION_INI counts as unset, so the usual settings path is used.
    const char* named = std::getenv("STAFF_TEST_CONNECTION_INI");
    return load_connection_settings(named && *named ? named : connection_settings_path());
}

std::optional<std::vector<std::string>> run_sql_text(db_connection* connection, const std::string& script) {
    std::vector<std::string> returned;
    std::istringstream lines(script);
    std::string line, statement;
    while (std::getline(lines, line)) {
        // Only lines that start with -- are skipped; a comment after code stays in the statement.
        if (line.rfind("--", 0) == 0)
            continue;
        statement += line + "\n";
        auto end = line.find_last_not_of(" \t\r");
        // A statement may span lines and is sent once a line ends in ';', ignoring trailing
        // spaces, tabs and CR. Text after the last ';' is never run.
        if (end == std::string::npos || line[end] != ';')
            continue;
        // The unit lives until this statement's rows have been read.
        auto unit = db_lock(connection);
        // The first failed statement ends the run with nullopt; statements already run stay done.
        if (!db_execute(connection, statement))
            return std::nullopt;
        result_ptr result = db_store_result(connection);
        // Only the first column of each row is kept.
        for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
            std::string value;
            db_read_field_at(result, 0, value);
            returned.push_back(value);
        }
        statement.clear();
    }
    return returned;
}

std::optional<std::vector<std::string>> run_sql_script(db_connection* connection, const std::string& path) {
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return run_sql_text(connection, text.str());
}

bool load_sql_script(db_connection* connection, const std::string& path) {
    return run_sql_script(connection, path).has_value();
}

std::optional<std::vector<std::string>> upgrade_tables(db_connection* connection) {
    // Both scripts are run before either result is checked.
    auto created = run_sql_script(connection, schema_path);
    auto plan = run_sql_script(connection, upgrade_plan_path);
    if (!created || !plan)
        return std::nullopt;
    // As the script's sessions: InnoDB's strict mode off for the changes, then as it was.
    std::string script = "SET SESSION innodb_strict_mode = OFF;\n";
    // Each row the plan returned becomes one line of the second script.
    for (const std::string& line : *plan)
        script += line + "\n";
    script += "SET SESSION innodb_strict_mode = DEFAULT;\n";
    auto changed = run_sql_text(connection, script);
    if (!changed)
        return std::nullopt;
    // The schema script's rows come first, followed by those of the plan's statements.
    created->insert(created->end(), changed->begin(), changed->end());
    return created;
}

namespace {

std::string fresh_database_name() {
    static std::atomic<int> counter{0};
    std::random_device random;
    std::ostringstream name;
    // The process id, a per-process counter and a random part keep names apart both within a
    // process and across parallel test processes.
    name << "userzu_test_" << getpid() << "_" << counter++ << "_" << (random() % 100000);
    return name.str();
}

}  // namespace

test_database::test_database(database_content content) : settings_(test_server_settings()) {
    // Opened without a database, since the one to use does not exist yet.
    db_connection* server = db_open(settings_.host, settings_.user, settings_.password, "", settings_.port);
    if (!server)
        throw std::runtime_error("the test database server does not answer");
    settings_.database = fresh_database_name();
    bool created = db_execute(server, "CREATE DATABASE `" + settings_.database +
                                          "` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
    // Closed before the check, so the throw below does not leak the connection.
    db_close(server);
    if (!created)
        throw std::runtime_error("cannot create the test database");
    connection_ = db_open(settings_.host, settings_.user, settings_.password, settings_.database, settings_.port);
    if (!connection_)
        throw std::runtime_error("cannot open the test database");
    // With any other content, the database stays empty.
    if (content == database_content::ours && !upgrade_tables(connection_))
        throw std::runtime_error("cannot load the schema into the test database");
    // Done last, once the database exists and holds its content.
    set_active_connection_settings(settings_);
}

test_database::~test_database() {
    // Dropped through the test's own connection, which is closed only afterwards.
    db_execute(connection_, "DROP DATABASE IF EXISTS `" + settings_.database + "`");
    db_close(connection_);
}

void test_database::execute(const std::string& statement) const {
    // A failure marks the test failed without stopping it and prints the statement.
    EXPECT_TRUE(db_execute(connection_, statement)) << statement;
}

std::vector<std::string> column_of(db_connection* connection, const std::string& statement) {
    std::vector<std::string> values;
    auto result = db_query(connection, statement);
    // A failed query fails the test, prints the statement, and still reads the result's rows.
    EXPECT_TRUE(result) << statement;
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        std::string value;
        db_read_field_at(result, 0, value);
        values.push_back(value);
    }
    return values;
}

std::vector<std::string> test_database::column(const std::string& statement) const {
    return column_of(connection_, statement);
}

std::string test_database::scalar(const std::string& statement) const {
    auto values = column(statement);
    // Returns empty when no row came back, the same as a row whose first value is empty.
    return values.empty() ? std::string() : values.front();
}

std::string session_id(db_connection* connection) {
    std::string id;
    db_read_field_at(db_query(connection, "SELECT CONNECTION_ID()"), 0, id);
    return id;
}
