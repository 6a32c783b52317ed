// The connection and its result sets against the real server.

#include "db/connection.h"
#include "db/connection_settings.h"
#include "db/program_database.h"
#include "db/sql_quote.h"
#include "platform/workers.h"
#include "test_database.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class connection_test : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute("CREATE TABLE t (id INT PRIMARY KEY, name varchar(255) NULL, note varchar(255) NULL)");
        db.execute("INSERT INTO t VALUES (1,'one','a'),(2,'two',NULL),(3,'three','c')");
    }
    db_connection* c() const { return db.connection(); }
    test_database db;
};

TEST_F(connection_test, cursor_reads_first_row_then_moves_and_stays_on_the_last) {
    auto result = db_query(c(), "SELECT id, name FROM t ORDER BY id");
    ASSERT_EQ(db_row_count(result), 3u);
    std::string name;
    ASSERT_TRUE(db_read_field(result, "name", name));
    EXPECT_EQ(name, "one");
    EXPECT_TRUE(db_next_row(result));
    EXPECT_TRUE(db_read_field_at(result, 1, name));
    EXPECT_EQ(name, "two");
    EXPECT_TRUE(db_next_row(result));
    EXPECT_TRUE(db_next_row(result));   // passes over the last row
    EXPECT_FALSE(db_next_row(result));  // already past it
    EXPECT_TRUE(db_read_field(result, "name", name));
    EXPECT_EQ(name, "three");  // past the end, the last row is read again
    std::int64_t id = 0;
    EXPECT_TRUE(db_read_field(result, "id", id));
    EXPECT_EQ(id, 3);
}

TEST_F(connection_test, failures_leave_the_target_unchanged) {
    auto empty = db_query(c(), "SELECT * FROM t WHERE id = 99");
    ASSERT_TRUE(empty);
    std::string target = "kept";
    EXPECT_EQ(db_row_count(empty), 0u);
    EXPECT_FALSE(db_read_field(empty, "name", target));
    EXPECT_FALSE(db_next_row(empty));

    auto rows = db_query(c(), "SELECT * FROM t ORDER BY id");
    EXPECT_FALSE(db_read_field(rows, "missing", target));
    EXPECT_FALSE(db_read_field_at(rows, 9, target));
    // Column names are the server's UTF-8: a GBK name finds nothing.
    auto chinese = db_query(c(), "SELECT name AS `名字` FROM t");
    EXPECT_FALSE(db_read_field(chinese, "名字"_gbk, target));
    EXPECT_TRUE(db_read_field(chinese, "名字", target));
    target = "kept";

    result_ptr none;
    std::int64_t number = 7;
    EXPECT_FALSE(db_read_field(none, "name", target));
    EXPECT_FALSE(db_read_field(none, "id", number));
    EXPECT_EQ(target, "kept");
    EXPECT_EQ(number, 7);
    EXPECT_EQ(db_row_count(none), 0u);
    EXPECT_FALSE(db_next_row(none));
    db_free_result(none);

    EXPECT_FALSE(db_execute(c(), "SELEC nonsense"));
    EXPECT_FALSE(db_query(c(), "SELECT * FROM no_such_table"));
}

TEST_F(connection_test, null_reads_as_empty_text_and_zero) {
    auto result = db_query(c(), "SELECT note, NULL AS n FROM t WHERE id = 2");
    std::string note = "x";
    std::int64_t n = 5;
    EXPECT_TRUE(db_read_field(result, "note", note));
    EXPECT_TRUE(db_read_field(result, "n", n));
    EXPECT_EQ(note, "");
    EXPECT_EQ(n, 0);
}

TEST(connection_without_server, every_operation_tolerates_no_connection) {
    EXPECT_EQ(db_open("127.0.0.1", "nobody", "wrong", "userzu", test_server_settings().port), nullptr);
    EXPECT_FALSE(db_execute(nullptr, "SELECT 1"));
    EXPECT_EQ(db_store_result(nullptr), nullptr);
    EXPECT_EQ(db_query(nullptr, "SELECT 1"), nullptr);
    EXPECT_EQ(db_affected_rows(nullptr), 0u);
    EXPECT_EQ(sql_value(nullptr, "it's"), "'it\\'s'");
    db_close(nullptr);
}

TEST(connect_database_test, uses_the_settings_and_needs_a_password) {
    test_database db;
    program_database program;
    ASSERT_NE(program.open(), nullptr);
    EXPECT_EQ(db_database_name(program.connection()), db.name());

    connection_settings without_password = db.settings();
    without_password.password.clear();
    set_active_connection_settings(without_password);
    EXPECT_EQ(program.open(), nullptr);
    EXPECT_EQ(program.connection(), nullptr);
}

// Whether the server still holds the session (bounded: a closed one goes at once).
bool session_gone(const test_database& db, const std::string& id) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (db.scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + id) != "0") {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// The program's connection has one owner: a connection that another takes the place of is
// closed on the server at once, and the last one at the program's end, once no worker can
// use it; while a worker that may use it has not ended, it stays open.
TEST(program_database_test, replaced_and_last_connections_are_closed_but_never_under_a_worker) {
    test_database db;
    program_database program;
    ASSERT_NE(program.open(), nullptr);
    const std::string first = session_id(program.connection());
    ASSERT_FALSE(first.empty());
    ASSERT_NE(program.open(), nullptr);
    const std::string second = session_id(program.connection());
    EXPECT_NE(second, first);
    EXPECT_TRUE(session_gone(db, first));

    std::atomic<bool> release{false};
    worker_ptr stubborn = start_worker([&] {
        while (!release)
            std::this_thread::yield();  // does not listen to the stop request
    });
    EXPECT_FALSE(program.close_once_workers_end(std::chrono::milliseconds(100)));
    EXPECT_NE(program.connection(), nullptr);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + second), "1");
    release = true;
    EXPECT_TRUE(program.close_once_workers_end());
    EXPECT_EQ(program.connection(), nullptr);
    EXPECT_TRUE(session_gone(db, second));
}

// Hostile values are stored and read back byte for byte and change no other row.
TEST_F(connection_test, hostile_values_are_stored_exactly_and_touch_no_other_row) {
    const std::string hostile[] = {
        "it's",
        "back\\slash",
        "' OR '1'='1",
        "\"double\" `tick`",
        "line\nbreak\r\x1a",
        std::string("\xD5\x5C", 2) + "'",  // a GBK character whose second byte is a backslash
        "中文'; DROP TABLE t; --"_gbk,
    };
    int id = 10;
    for (const auto& value : hostile) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(db_execute(c(), "INSERT INTO t (id, name) VALUES (" + std::to_string(id) + ", " +
                                        sql_value(c(), value) + ")"));
        ASSERT_TRUE(db_execute(c(), "UPDATE t SET note = 'hit' WHERE name = " + sql_value(c(), value)));
        EXPECT_EQ(db_affected_rows(c()), 1u);
        auto result = db_query(c(), "SELECT name FROM t WHERE id = " + std::to_string(id));
        std::string stored;
        ASSERT_TRUE(db_read_field(result, "name", stored));
        EXPECT_EQ(utf8_to_gbk(stored), value);
        ++id;
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t WHERE note = 'hit'"), std::to_string(std::size(hostile)));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t WHERE id < 10 AND (note IS NULL OR note <> 'hit')"), "3");
}

TEST(sql_identifier_test, back_quotes_are_doubled) {
    EXPECT_EQ(sql_identifier("abcdefghij"), "`abcdefghij`");
    EXPECT_EQ(sql_identifier("a`b"), "`a``b`");
    EXPECT_EQ(sql_identifier("考勤"_gbk), "`考勤`");
}

// Units of different threads never interleave: each thread's insert and the read of its
// own LAST_INSERT_ID belong together.
TEST_F(connection_test, units_of_several_threads_do_not_interleave) {
    db.execute("CREATE TABLE seq (id INT AUTO_INCREMENT PRIMARY KEY, owner INT)");
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                auto unit = db_lock(c());
                db_execute(c(), "INSERT INTO seq (owner) VALUES (" + std::to_string(t) + ")");
                auto result = db_query(c(), "SELECT owner FROM seq WHERE id = LAST_INSERT_ID()");
                std::int64_t owner = -1;
                if (!db_read_field(result, "owner", owner) || owner != t)
                    ++mismatches;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM seq"), "400");
}

// A connection that the server closed while idle is opened again before the next
// statement.
TEST_F(connection_test, idle_connection_closed_by_the_server_is_reopened) {
    db_connection* own =
        db_open(db.settings().host, db.settings().user, db.settings().password, db.name(), db.settings().port);
    ASSERT_NE(own, nullptr);
    std::string id = [&] {
        auto result = db_query(own, "SELECT CONNECTION_ID()");
        std::string value;
        db_read_field_at(result, 0, value);
        return value;
    }();
    db.execute("KILL CONNECTION " + id);
    while (db.scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + id) != "0")
        std::this_thread::yield();
    auto result = db_query(own, "SELECT COUNT(*) FROM t");
    std::string count;
    EXPECT_TRUE(db_read_field_at(result, 0, count));
    EXPECT_EQ(count, "3");
    db_close(own);
}

}  // namespace
