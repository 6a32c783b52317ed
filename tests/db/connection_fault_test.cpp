// The connection when the network fails: a line cut in the middle of a unit, a server that
// stops answering, and statements the server must refuse rather than cut.

#include "db/connection.h"
#include "db/transaction.h"
#include "tcp_fault_proxy.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

class connection_fault_test : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute("CREATE TABLE t (id INT PRIMARY KEY, note varchar(20) NULL)");
        db.execute("INSERT INTO t VALUES (1, 'a')");
        c = db_open(db.settings().host, db.settings().user, db.settings().password, db.name(), proxy.port(), 2);
        ASSERT_NE(c, nullptr);
    }
    void TearDown() override { db_close(c); }

    std::string session_id() {
        auto result = db_query(c, "SELECT CONNECTION_ID()");
        std::string id;
        db_read_field_at(result, 0, id);
        return id;
    }

    test_database db;
    tcp_fault_proxy proxy{db.settings().port};
    db_connection* c = nullptr;
};

// Cut just after the first statement of a transaction: the rest must not run in a new
// session on its own, and nothing of the transaction stays.
TEST_F(connection_fault_test, a_transaction_cut_in_the_middle_fails_and_leaves_nothing) {
    proxy.cut_after_statement("INSERT INTO t VALUES (2");
    EXPECT_FALSE(
        db_run_in_transaction(c, {"INSERT INTO t VALUES (2, 'b')", "UPDATE t SET note = 'changed' WHERE id = 1"}));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t"), "1");
    EXPECT_EQ(db.scalar("SELECT note FROM t WHERE id = 1"), "a");
    // Between units the lost connection is opened again.
    EXPECT_TRUE(db_execute(c, "INSERT INTO t VALUES (3, 'c')"));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t"), "2");
}

// A server lock belongs to its session: while a unit relies on it, a lost connection is
// not replaced by a session that does not hold the lock.
TEST_F(connection_fault_test, a_pinned_session_is_not_replaced_until_the_pin_goes) {
    const std::string first = session_id();
    {
        db_session_pin lock_held(c);
        proxy.cut_all();
        EXPECT_FALSE(db_execute(c, "SELECT 1"));
        EXPECT_EQ(db_last_failure(c), db_failure::unanswered);
        EXPECT_EQ(db_query(c, "SELECT 1"), nullptr);
        EXPECT_EQ(db_last_failure(c), db_failure::unanswered);
    }
    const std::string second = session_id();
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);
}

// A server that stops answering fails the statement after the time-out, and a later
// statement works again once it answers.
TEST_F(connection_fault_test, a_frozen_server_fails_the_statement_instead_of_hanging) {
    proxy.set_stalled(true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(db_execute(c, "UPDATE t SET note = 'x' WHERE id = 1"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_EQ(db_last_failure(c), db_failure::unanswered);
    proxy.set_stalled(false);
    EXPECT_TRUE(db_execute(c, "SELECT 1"));
    EXPECT_EQ(db_last_failure(c), db_failure::none);
}

// Strict: an over-long value fails the statement instead of being cut silently. The server
// refused it, as it refuses a name it does not know: the session goes on.
TEST_F(connection_fault_test, an_over_long_value_fails_the_statement) {
    EXPECT_FALSE(db_execute(c, "UPDATE t SET note = '" + std::string(21, 'x') + "' WHERE id = 1"));
    EXPECT_EQ(db_last_failure(c), db_failure::refused);
    EXPECT_EQ(db.scalar("SELECT note FROM t WHERE id = 1"), "a");
    EXPECT_EQ(db_query(c, "SELECT nothing FROM t"), nullptr);
    EXPECT_EQ(db_last_failure(c), db_failure::refused);
    EXPECT_TRUE(db_execute(c, "UPDATE t SET note = '" + std::string(20, 'x') + "' WHERE id = 1"));
}

}  // namespace
