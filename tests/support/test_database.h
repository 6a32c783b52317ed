#pragma once
// A fresh database per test suite on the private MariaDB server that the test script
// started: the schema loaded, the program's connection settings pointed at it, dropped
// again at the end.

#include "db/connection.h"
#include "db/connection_settings.h"

#include <string>

class test_database {
public:
    test_database();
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

// The server's settings for the tests: the file named by STAFF_TEST_CONNECTION_INI, else
// connection.ini beside the test binaries.
connection_settings test_server_settings();

// Runs every statement of a SQL script (statements end with ";" at the end of a line).
bool load_sql_script(db_connection* connection, const std::string& path);

inline const std::string schema_path = std::string(STAFF_SOURCE_DIR) + "/db/schema.sql";
