// The server's named locks that serialise a unit across programs: held against every other
// session until released, one per key; a server that does not answer is told apart from
// one that is busy.

#include "db/connection.h"
#include "db/server_lock.h"
#include "tcp_fault_proxy.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

class server_lock_test : public ::testing::Test {
protected:
    // The stalled-server test passes an io_timeout of 1 in place of the default 20.
    db_connection* open_session(unsigned port, unsigned io_timeout = 20) {
        db_connection* c =
            db_open(db.settings().host, db.settings().user, db.settings().password, db.name(), port, io_timeout);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function. A failed
        // open still returns null.
        EXPECT_NE(c, nullptr);
        return c;
    }
    test_database db;
};

TEST_F(server_lock_test, a_key_is_held_by_one_session_until_released) {
    db_connection* first = open_session(db.settings().port);
    db_connection* second = open_session(db.settings().port);
    {
        server_lock::attempt held = server_lock::acquire(first, "import", "abcdefghij", 0ms);
        ASSERT_NE(held.lock, nullptr);
        const std::string name = server_lock::server_name(first, "import", "abcdefghij");
        // IS_USED_LOCK gives the session id of the holder, so this proves the first session holds
        // the key on the server.
        EXPECT_EQ(db.scalar("SELECT IS_USED_LOCK('" + name + "')"), std::to_string(db_session_id(first)));

        // The second session waits 100ms while the first still holds the key, so the attempt fails
        // as busy.
        server_lock::attempt waited = server_lock::acquire(second, "import", "abcdefghij", 100ms);
        EXPECT_EQ(waited.lock, nullptr);
        EXPECT_EQ(waited.why, server_lock::failure::busy);
        // A different key under the same unit is held independently of the first.
        EXPECT_NE(server_lock::acquire(second, "import", "klmnopqrst", 0ms).lock, nullptr) << "another key";
    }
    EXPECT_NE(server_lock::acquire(second, "import", "abcdefghij", 0ms).lock, nullptr);
    db_close(first);
    db_close(second);
}

TEST_F(server_lock_test, a_server_that_does_not_answer_is_not_busy) {
    tcp_fault_proxy proxy(db.settings().port);
    db_connection* c = open_session(proxy.port(), 1);
    // The proxy stalls only after the session is open, so the connection succeeds but the lock
    // request gets no reply.
    proxy.set_stalled(true);
    // The 60s lock wait is far longer than the session's io_timeout, so the failure must be
    // reported as unanswered, not busy.
    server_lock::attempt attempt = server_lock::acquire(c, "import", "abcdefghij", 60s);
    EXPECT_EQ(attempt.lock, nullptr);
    EXPECT_EQ(attempt.why, server_lock::failure::unanswered);
    proxy.set_stalled(false);
    db_close(c);
}

}  // namespace
