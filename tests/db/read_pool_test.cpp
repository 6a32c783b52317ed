// The read pool: parts asked on its own sessions at once, answers taken in order.

#include "db/read_pool.h"

#include "db/connection.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <mutex>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

// Asks `count` parts on `pool`: each the id of the session that asked it, part 0 slowly so
// that the others overtake it. The parts in the order they were taken, and their sessions.
struct pool_run {
    std::vector<std::size_t> taken;
    std::vector<std::string> sessions;
};
pool_run run_parts(read_pool& pool, db_connection* fallback, std::size_t count, std::size_t stop_at = SIZE_MAX) {
    pool_run run;
    run.sessions.resize(count);
    pool.run_in_order(
        fallback, count,
        [&](db_connection* session, std::size_t part) {
            if (part == 0)
                db_execute(session, "DO SLEEP(0.2)");
            run.sessions[part] = session_id(session);
        },
        [&](std::size_t part) {
            EXPECT_FALSE(run.sessions[part].empty()) << "taken before it was asked: " << part;
            run.taken.push_back(part);
            return part != stop_at;
        });
    return run;
}

std::vector<std::size_t> parts_up_to(std::size_t last) {
    std::vector<std::size_t> parts(last + 1);
    std::iota(parts.begin(), parts.end(), 0);
    return parts;
}

TEST(read_pool_test, parts_run_on_the_pools_own_sessions_and_are_taken_in_order) {
    test_database db;
    read_pool pool(db.settings(), 4);
    const pool_run run = run_parts(pool, db.connection(), 12);
    EXPECT_EQ(run.taken, parts_up_to(11));
    const std::set<std::string> used(run.sessions.begin(), run.sessions.end());
    EXPECT_EQ(used.count(session_id(db.connection())), 0u);
    EXPECT_GE(used.size(), 2u);  // the others did not wait for the slow part 0
    EXPECT_LE(used.size(), 4u);

    // A walk that ends early takes nothing after its last part.
    EXPECT_EQ(run_parts(pool, db.connection(), 12, 2).taken, parts_up_to(2));
    // Nothing to ask, nothing taken.
    EXPECT_TRUE(run_parts(pool, db.connection(), 0).taken.empty());
}

TEST(read_pool_test, a_pool_whose_sessions_the_server_refuses_asks_on_the_fallback) {
    test_database db;
    connection_settings refused = db.settings();
    refused.password += "-wrong";
    read_pool pool(refused, 4);
    const pool_run run = run_parts(pool, db.connection(), 5);
    EXPECT_EQ(run.taken, parts_up_to(4));
    EXPECT_EQ(std::set<std::string>(run.sessions.begin(), run.sessions.end()),
              std::set<std::string>{session_id(db.connection())});
}

TEST(read_pool_test, one_shared_pool_per_database) {
    test_database first;
    test_database second;  // now the active settings
    db_connection* another_of_first = db_open(first.settings().host, first.settings().user, first.settings().password,
                                              first.name(), first.settings().port);
    ASSERT_NE(another_of_first, nullptr);
    EXPECT_EQ(shared_read_pool(first.connection()), shared_read_pool(another_of_first));
    EXPECT_NE(shared_read_pool(first.connection()), shared_read_pool(second.connection()));
    EXPECT_EQ(shared_read_pool(nullptr), nullptr);

    // The shared pool's sessions work in the database of the connection they were asked for.
    std::vector<std::string> databases(2);
    shared_read_pool(first.connection())
        ->run_in_order(
            first.connection(), 2,
            [&](db_connection* session, std::size_t part) {
                auto result = db_query(session, "SELECT DATABASE()");
                db_read_field_at(result, 0, databases[part]);
            },
            [](std::size_t) { return true; });
    EXPECT_EQ(databases, std::vector<std::string>(2, first.name()));
    db_close(another_of_first);
}

}  // namespace
