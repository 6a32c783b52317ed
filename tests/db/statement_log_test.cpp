// What a failed statement leaves in the log: its kind and the server's reason, on one
// warning of staff.db, and never a value the statement held (statements carry members'
// data and password hashes).

#include "db/connection.h"
#include "db/query_helpers.h"
#include "log_capture.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every value of the statements below holds it; no log line may.
const std::string secret = "Zq7-secret";

class statement_log_test : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute("CREATE TABLE t (id INT PRIMARY KEY, name varchar(32) UNIQUE, note varchar(4) NULL)");
        db.execute("INSERT INTO t VALUES (1, '" + secret + "-1', NULL)");
    }

    // The one warning of staff.db, with nothing of the secret in any line.
    std::string only_warning() const {
        const std::vector<std::string> warnings = log.texts("staff.db");
        EXPECT_EQ(warnings.size(), 1u) << log.all();
        EXPECT_FALSE(holds(log.all(), secret)) << log.all();
        return warnings.empty() ? std::string() : warnings.front();
    }

    test_database db;
    log_capture log;
};

struct refusal_case {
    const char* what;
    std::string statement;
    std::vector<std::string> said;  // parts of the warning
};

TEST_F(statement_log_test, a_refused_statement_logs_its_kind_and_the_servers_reason_not_its_values) {
    const std::vector<refusal_case> cases = {
        {"a duplicate key, whose text quotes the value",
         "INSERT INTO t (id, name) VALUES (2, '" + secret + "-1')",
         {"INSERT t refused by the server", "error 1062", "Duplicate entry '...'"}},
        {"a value too long for its column",
         "UPDATE t SET note = '" + secret + "' WHERE id = 1",
         {"UPDATE t refused by the server", "error 1406", "Data too long for column 'note' at row 1"}},
        {"a text where a number goes",
         "INSERT INTO t (id, name) VALUES ('" + secret + "', 'b')",
         {"INSERT t", "error 1366", "Incorrect integer value: '...' for column `" + db.name() + "`.`t`.`id`"}},
        {"a table that is not there",
         "DELETE FROM nosuch WHERE name = '" + secret + "'",
         {"DELETE nosuch", "error 1146", "Table '" + db.name() + ".nosuch' doesn't exist"}},
        {"a syntax error, whose text quotes the statement",
         "SELECT name FROM t WHERE WHERE name = '" + secret + "'",
         {"SELECT t", "error 1064", "near '...' at line 1"}},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        EXPECT_FALSE(db_execute(db.connection(), c.statement));
        const std::string warning = only_warning();
        for (const std::string& part : c.said)
            EXPECT_TRUE(holds(warning, part)) << warning;
    }
    // A query says the same.
    log.clear();
    EXPECT_EQ(db_query(db.connection(), cases.back().statement), nullptr);
    EXPECT_TRUE(holds(only_warning(), "SELECT t refused by the server (error 1064")) << log.all();
}

TEST_F(statement_log_test, a_change_that_finds_no_row_says_so) {
    EXPECT_FALSE(execute_on_some_row(db.connection(), "UPDATE t SET note = 'x' WHERE name = '" + secret + "-9'"));
    EXPECT_EQ(only_warning(), "UPDATE t found no row to change: the record is gone");
}

// A session cut while a unit relies on it (a transaction, a server lock): the statement is
// not sent again on a new session, and the log says that no answer came.
TEST_F(statement_log_test, a_statement_that_got_no_answer_says_so) {
    db_connection* own =
        db_open(db.settings().host, db.settings().user, db.settings().password, db.name(), db.settings().port);
    ASSERT_NE(own, nullptr);
    const result_ptr id = db_query(own, "SELECT CONNECTION_ID()");
    std::string session;
    ASSERT_TRUE(db_read_field_at(id, 0, session));
    {
        db_session_pin in_a_transaction(own);
        db.execute("KILL " + session);
        log.clear();
        EXPECT_FALSE(db_execute(own, "UPDATE t SET note = '" + secret + "' WHERE id = 1"));
        EXPECT_TRUE(holds(only_warning(), "UPDATE t got no answer (error 20")) << log.all();
    }
    db_close(own);
}

}  // namespace
