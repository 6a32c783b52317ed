// Actions of one YY number run one after the other: within one program (threads sharing
// the connection) and across programs (each with its own connection).

#include "clockin_actions.h"
#include "clockin_test_support.h"
#include "member_lock.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Members 1001 to 1005 live in one staff table, so each parallel test can repeat its race once per
// number.
class concurrency_test : public clockin_database {
protected:
    void SetUp() override {
        clockin_database::SetUp();
        add_staff_table("aaaaaaaaaa");
        for (const std::string& yy : numbers)
            add_member("aaaaaaaaaa", {.yy = yy});
    }
    void TearDown() override {
        // Closes every connection opened by `other_program`, before the base fixture's teardown.
        for (db_connection* other : others)
            db_close(other);
        clockin_database::TearDown();
    }
    // A connection of its own, as a second clock-in program would have.
    db_connection* other_program() {
        // A connection that fails to open fails the test, but its null is still stored and
        // returned.
        const auto& s = db.settings();
        db_connection* opened = db_open(s.host, s.user, s.password, s.database, s.port);
        EXPECT_TRUE(opened);
        others.push_back(opened);
        return opened;
    }

    // Runs `action` on `connections[i]` in as many threads, all let go at once; the
    // messages of every run, sorted.
    std::vector<std::string> at_once(const std::vector<db_connection*>& connections,
                                     const std::function<std::vector<std::string>(db_connection*)>& action) {
        // The barrier is sized to the thread count, so no action starts until every thread has
        // arrived. Messages are gathered under the mutex and then sorted, since finishing order
        // varies.
        std::barrier start(static_cast<std::ptrdiff_t>(connections.size()));
        std::mutex mutex;
        std::vector<std::string> all;
        std::vector<std::thread> threads;
        for (db_connection* connection : connections) {
            threads.emplace_back([&, connection] {
                start.arrive_and_wait();
                auto said = action(connection);
                std::lock_guard lock(mutex);
                all.insert(all.end(), said.begin(), said.end());
            });
        }
        for (auto& thread : threads)
            thread.join();
        std::sort(all.begin(), all.end());
        return all;
    }

    // `shared` gives `count` copies of the fixture's single connection, which models threads of
    // one program. `separate` opens a new connection for each.
    std::vector<db_connection*> shared(std::size_t count) { return std::vector<db_connection*>(count, c()); }
    std::vector<db_connection*> separate(std::size_t count) {
        std::vector<db_connection*> connections;
        for (std::size_t i = 0; i < count; ++i)
            connections.push_back(other_program());
        return connections;
    }

    std::vector<db_connection*> others;
    // A race shows only now and then: each parallel test runs once per number.
    const std::vector<std::string> numbers = {"1001", "1002", "1003", "1004", "1005"};
};

// Builds the expected sorted messages: one success and count - 1 refusals, for example 12 runs
// give 1 + 11. `count` must be at least 1.
std::vector<std::string> one_and_rest(const char* first, const char* rest, std::size_t count) {
    std::vector<std::string> expected{utf8_to_gbk(first)};
    expected.insert(expected.end(), count - 1, utf8_to_gbk(rest));
    std::sort(expected.begin(), expected.end());
    return expected;
}

TEST_F(concurrency_test, the_lock_of_a_number_is_held_once_per_program_and_once_per_server) {
    auto held = member_lock::acquire(c(), "1001");
    ASSERT_TRUE(held);
    // The same connection from another thread, and another program: both must wait.
    std::unique_ptr<member_lock> same_program, same_server;
    // Asked from another thread on the same connection with a 200 ms wait, the lock is refused, so
    // holding it is per program rather than per thread.
    std::thread([&] { same_program = member_lock::acquire(c(), "1001", 200ms); }).join();
    EXPECT_FALSE(same_program);
    EXPECT_FALSE(member_lock::acquire(other_program(), "1001", 200ms));
    // Numbers that the server holds equal share the lock; other numbers do not wait.
    EXPECT_FALSE(member_lock::acquire(others.back(), "1001  ", 100ms));
    EXPECT_TRUE(member_lock::acquire(others.back(), "1002", 100ms));

    // Once released, the other program gets the lock within 2 s, and after that the first
    // connection gets it again. A null connection never gets it.
    held.reset();
    same_server = member_lock::acquire(others.back(), "1001", 2s);
    EXPECT_TRUE(same_server);
    same_server.reset();
    EXPECT_TRUE(member_lock::acquire(c(), "1001", 2s));
    EXPECT_FALSE(member_lock::acquire(nullptr, "1001", 100ms));
}

TEST_F(concurrency_test, a_waiting_action_goes_on_once_the_lock_is_free) {
    auto held = member_lock::acquire(other_program(), "1001");
    std::vector<std::string> said;
    std::thread waiting([&] { said = check_in(c(), "1001"); });
    // While another program holds the lock, the waiting check-in must have written no row.
    std::this_thread::sleep_for(100ms);  // let the action queue on the lock
    EXPECT_TRUE(attendance().empty());
    held.reset();
    waiting.join();
    EXPECT_EQ(said, gbk_texts({"今天上档成功！"}));
}

struct parallel_case {
    const char* name;
    bool own_connections;
    friend void PrintTo(const parallel_case& c, std::ostream* os) { *os << c.name; }
};

// Each case runs twice, once with one shared connection and once with a connection per thread.
class parallel_test : public concurrency_test, public ::testing::WithParamInterface<parallel_case> {
protected:
    std::vector<db_connection*> connections(std::size_t count) {
        return GetParam().own_connections ? separate(count) : shared(count);
    }
};

// Threads racing on each number.
constexpr std::size_t runs = 12;

TEST_P(parallel_test, check_ins_at_once_write_one_row) {
    auto connected = connections(runs);
    for (const std::string& yy : numbers) {
        SCOPED_TRACE(yy);
        EXPECT_EQ(at_once(connected, [&](db_connection* c) { return check_in(c, yy); }),
                  one_and_rest("今天上档成功！", "你今天已上过档了！", runs));
        // Exactly one attendance row per number, however many threads raced.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM kaoqinbiao WHERE `YY号`=" + sql_value_utf8(c(), yy)), "1");
    }
}

TEST_P(parallel_test, leaves_at_once_write_one_row) {
    auto connected = connections(runs);
    for (const std::string& yy : numbers) {
        SCOPED_TRACE(yy);
        EXPECT_EQ(at_once(connected, [&](db_connection* c) { return ask_for_leave(c, yy); }),
                  one_and_rest("请假成功！", "你今天已请过假了！", runs));
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM kaoqinbiao WHERE `YY号`=" + sql_value_utf8(c(), yy)), "1");
    }
}

TEST_P(parallel_test, check_outs_at_once_append_the_time_once) {
    // Check-ins are done one at a time first; at 17:30, every racing check-out must then append
    // the time exactly once, giving "09:05-17:30" and not a doubled time.
    for (const std::string& yy : numbers)
        ASSERT_EQ(check_in(c(), yy), gbk_texts({"今天上档成功！"}));
    pin_clock(short_date_evening());
    auto connected = connections(runs);
    for (const std::string& yy : numbers) {
        SCOPED_TRACE(yy);
        EXPECT_EQ(at_once(connected, [&](db_connection* c) { return check_out(c, yy); }),
                  one_and_rest("今天下档成功！", "你今天已下过档了！请勿重复下档！", runs));
        EXPECT_EQ(db.column("SELECT `值班时间` FROM kaoqinbiao WHERE `YY号`=" + sql_value_utf8(c(), yy)),
                  std::vector<std::string>{"09:05-17:30"});
    }
}

// Spellings of one number that the server compares equal share one lock: the day's test
// cannot be passed twice by typing the number another way.
TEST_P(parallel_test, spellings_the_server_holds_equal_check_in_once) {
    add_member("aaaaaaaaaa", {.yy = "e1001"});
    // The spellings differ by case, accent and trailing space. Through the shared atomic counter
    // the threads take them in turn, so 12 runs use each of the 4 three times.
    const std::vector<std::string> spellings = {"e1001", "é1001"_gbk, "E1001 ", "é1001 "_gbk};
    auto connected = connections(runs);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The table is emptied before each of the two rounds, so each round starts with no
        // check-in.
        db.execute("DELETE FROM kaoqinbiao");
        std::atomic<std::size_t> next{0};
        EXPECT_EQ(
            at_once(connected, [&](db_connection* c) { return check_in(c, spellings[next++ % spellings.size()]); }),
            one_and_rest("今天上档成功！", "你今天已上过档了！", runs));
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM kaoqinbiao"), "1");
    }
}

// The cases' names become the instantiated tests' names.
INSTANTIATE_TEST_SUITE_P(programs, parallel_test,
                         ::testing::Values(parallel_case{"threads_of_one_program", false},
                                           parallel_case{"separate_programs", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
