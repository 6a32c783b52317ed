// A transaction whose COMMIT got no answer: the writer opens a new session and looks
// whether the change is there, and reports what it finds; a session that the server still
// keeps is ended first, so that its COMMIT cannot land after the look.

#include "db/connection.h"
#include "db/lost_commit.h"
#include "tcp_fault_proxy.h"
#include "test_database.h"
#include "test_patience.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

namespace {

class lost_commit_test : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
        c = db_open(db.settings().host, db.settings().user, db.settings().password, db.name(), proxy.port(), 1);
        ASSERT_NE(c, nullptr);
    }
    void TearDown() override { db_close(c); }

    // Whether row 2 is there, asked on `on`.
    static std::optional<bool> row_2_on(db_connection* on) {
        std::string count;
        if (!db_read_field_at(db_query(on, "SELECT COUNT(*) FROM t WHERE id = 2"), 0, count))
            return std::nullopt;
        return count == "1";
    }
    bool session_kept(const std::string& id) const {
        return db.scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + id) != "0";
    }

    test_database db;
    tcp_fault_proxy proxy{db.settings().port};
    db_connection* c = nullptr;
};

TEST_F(lost_commit_test, a_lost_commit_is_reported_as_the_new_session_finds_it) {
    struct lost_case {
        const char* name;
        void (tcp_fault_proxy::*fault)(const std::string&);
        bool look_fails;
        transaction_end end;
        const char* rows;
    };
    const lost_case cases[] = {
        {"the server committed, its answer was lost", &tcp_fault_proxy::lose_answer_to_statement, false,
         transaction_end::committed, "1"},
        {"the COMMIT never reached the server", &tcp_fault_proxy::lose_statement, false, transaction_end::rolled_back,
         "0"},
        {"the look cannot tell", &tcp_fault_proxy::lose_answer_to_statement, true, transaction_end::commit_unconfirmed,
         "1"},
    };
    for (const lost_case& lost : cases) {
        SCOPED_TRACE(lost.name);
        db.execute("DELETE FROM t");
        const std::string first_session = std::to_string(db_session_id(c));
        (proxy.*lost.fault)("COMMIT");
        int looks = 0;
        const transaction_end end = db_transaction_confirmed(c, {"INSERT INTO t VALUES (2)"}, [&] {
            ++looks;
            return lost.look_fails ? std::nullopt : row_2_on(c);
        });
        EXPECT_EQ(end, lost.end);
        EXPECT_EQ(looks, 1);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t"), lost.rows);
        EXPECT_FALSE(session_kept(first_session));
        EXPECT_NE(std::to_string(db_session_id(c)), first_session);
    }
}

// A transaction whose COMMIT waits in the network (the line stalls) while the server still
// keeps the session: the look ends that session, so the COMMIT that arrives later writes
// nothing, and the look's "not written" stays true.
TEST_F(lost_commit_test, the_lost_session_is_ended_before_the_look) {
    ASSERT_TRUE(db_execute(c, "START TRANSACTION"));
    ASSERT_TRUE(db_execute(c, "INSERT INTO t VALUES (2)"));
    const std::uint64_t lost = db_session_id(c);
    proxy.count_statements("COMMIT");
    proxy.set_stalled(true);
    std::thread committing([&] { EXPECT_FALSE(db_execute(c, "COMMIT")); });  // its answer never comes
    committing.join();
    ASSERT_TRUE(session_kept(std::to_string(lost)));

    db_connection* other =
        db_open(db.settings().host, db.settings().user, db.settings().password, db.name(), db.settings().port, 2);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(db_look_after_lost_commit(other, lost, [&] { return row_2_on(other); }), std::optional<bool>(false));
    EXPECT_FALSE(session_kept(std::to_string(lost)));

    // The COMMIT goes on its way now; it finds no session.
    proxy.set_stalled(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return proxy.counted_statements() == 1; }, patience_ms));
    // A session still kept would run the COMMIT and then end with its line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session_kept(std::to_string(lost)); }, patience_ms));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t"), "0");
    db_close(other);
}

TEST_F(lost_commit_test, without_a_new_session_there_is_no_look) {
    proxy.set_stalled(true);  // the server takes no new connection either
    bool looked = false;
    EXPECT_EQ(db_look_after_lost_commit(c, db_session_id(c),
                                        [&] {
                                            looked = true;
                                            return std::optional<bool>(true);
                                        }),
              std::nullopt);
    EXPECT_FALSE(looked);
    proxy.set_stalled(false);
}

}  // namespace
