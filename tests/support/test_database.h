#pragma once
// A fresh database per test suite on the private MariaDB server that the test script
// started: the schema loaded, the program's connection settings pointed at it, dropped
// again at the end.

#include "db/connection.h"
#include "db/connection_settings.h"

#include <optional>
#include <string>
#include <vector>

// What a fresh test database starts with: our tables (made and brought up to date as
// scripts/db-upgrade.sh does), or nothing at all (for loading another database's script).
enum class database_content { ours, empty };

class test_database {
public:
    explicit test_database(database_content content = database_content::ours);
    ~test_database();
    test_database(const test_database&) = delete;
    test_database& operator=(const test_database&) = delete;

    const std::string& name() const { return settings_.database; }
    const connection_settings& settings() const { return settings_; }
    // A connection of the suite's own (not the program's).
    db_connection* connection() const { return connection_; }

    // Runs a UTF-8 statement on the suite's connection; fails the test when refused.
    void execute(const std::string& statement) const;
    // The first column of every row of a query, as UTF-8.
    std::vector<std::string> column(const std::string& statement) const;
    // One value (first row, first column) or "" when there is no row.
    std::string scalar(const std::string& statement) const;

private:
    connection_settings settings_;
    db_connection* connection_ = nullptr;
};

// The first column of every row of a query on `connection`, as UTF-8; a refused query
// fails the test.
std::vector<std::string> column_of(db_connection* connection, const std::string& statement);

// The server's settings for the tests: the file named by STAFF_TEST_CONNECTION_INI, else
// connection.ini beside the test binaries.
connection_settings test_server_settings();

// Runs every statement of a SQL script (statements end with ";" at the end of a line; lines
// that start with "--" are left out). The first column of every row the statements return,
// in order; none when a statement is refused.
std::optional<std::vector<std::string>> run_sql_text(db_connection* connection, const std::string& script);
std::optional<std::vector<std::string>> run_sql_script(db_connection* connection, const std::string& path);
bool load_sql_script(db_connection* connection, const std::string& path);

inline const std::string schema_path = std::string(STAFF_SOURCE_DIR) + "/db/schema.sql";
inline const std::string upgrade_plan_path = std::string(STAFF_SOURCE_DIR) + "/db/upgrade.sql";
inline const std::string legacy_fixture_path = std::string(STAFF_SOURCE_DIR) + "/tests/fixtures/legacy_userzu.sql";

// What scripts/db-upgrade.sh does to the tables (the grants, which need an administrator,
// aside): makes the fixed tables that are missing, then changes what upgrade.sql finds
// lacking. The lines it would print; none when a statement is refused.
std::optional<std::vector<std::string>> upgrade_tables(db_connection* connection);

// The server's id of the session that `connection` holds (CONNECTION_ID()).
std::string session_id(db_connection* connection);
