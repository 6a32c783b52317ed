#include "account_table.h"
#include "console_fixture.h"
#include "shutdown.h"
#include "signin/session.h"

namespace {

using account_table = console_fixture;

TEST_F(account_table, ReadsTheAccountsTableOnceByItsId) {
    const session signed_in = signed_in_session(connection, {login_column_kind::user, "admin", own_id});
    EXPECT_EQ(signed_in.own_staff_table, own_table);
    EXPECT_EQ(signed_in.account.id, own_id);
    EXPECT_EQ(signed_in.connection, connection);
    // Read once: a later change of the row does not move the console to another table.
    db().execute("UPDATE userer SET banquan='zzzzzzzzzz' WHERE id=" + std::to_string(own_id));
    EXPECT_EQ(signed_in.own_staff_table, own_table);
}

TEST_F(account_table, AnUnknownAccountHasNoTable) {
    const session signed_in =
        signed_in_session(connection, {login_column_kind::user, "nobody", own_id + other_id + 100});
    EXPECT_EQ(signed_in.own_staff_table, "");
}

TEST_F(account_table, OfflineMarksOnlyThisAccount) {
    EXPECT_TRUE(mark_account_offline(connection, own_id));
    EXPECT_EQ(db().scalar("SELECT zhuangtai FROM userer WHERE id=" + std::to_string(own_id)), "离线");
    EXPECT_EQ(db().scalar("SELECT zhuangtai FROM userer WHERE id=" + std::to_string(other_id)), "在线");
}

// The shutdown leaves the connection open for the program's main, which closes it once no
// worker can use it any more.
TEST_F(account_table, ShutdownStopsWorkersMarksOfflineAndTheProgramClosesTheConnection) {
    start_worker([] { wait_or_stop(std::chrono::hours(1)); });
    start_worker([] { wait_or_stop(std::chrono::hours(1)); });
    ASSERT_EQ(running_worker_count(), 2u);
    EXPECT_TRUE(shut_down_console(connection, own_id));
    EXPECT_EQ(running_worker_count(), 0u);
    EXPECT_EQ(program.connection(), connection);
    EXPECT_TRUE(program.close_once_workers_end());
    EXPECT_EQ(program.connection(), nullptr);
    EXPECT_EQ(db().scalar("SELECT zhuangtai FROM userer WHERE id=" + std::to_string(own_id)), "离线");
    EXPECT_EQ(db().scalar("SELECT zhuangtai FROM userer WHERE id=" + std::to_string(other_id)), "在线");
}

}  // namespace
