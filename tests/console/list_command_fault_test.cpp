// The list commands that change records while the server fails under them: each runs off
// the GUI thread with the window busy and painting, says that it failed, and leaves the
// table as it was (nothing of it runs on once the server answers again); a healthy server
// then does it. And a delete of ten thousand ticked rows.

#include "staff_window_fixture.h"

#include "paint_counter.h"
#include "tcp_fault_proxy.h"

#include <QTimer>

#include <functional>

namespace {

class list_command_fault_test : public staff_window_fixture {
protected:
    // The console's connection goes through `proxy`; a statement waits three seconds at
    // most, long enough for the window to paint a few times meanwhile on a busy machine.
    void open_window_through(tcp_fault_proxy& proxy) {
        const connection_settings& s = db().settings();
        through_proxy = db_open(s.host, s.user, s.password, s.database, proxy.port(), 3);
        ASSERT_NE(through_proxy, nullptr);
        connection = through_proxy;
        open_window();
        refresh();
    }

    void TearDown() override {
        staff_window_fixture::TearDown();  // every worker has ended: nothing uses it any more
        db_close(through_proxy);
    }

    std::string session_id() {
        std::string id;
        db_read_field_at(db_query(through_proxy, "SELECT CONNECTION_ID()"), 0, id);
        return id;
    }
    // The session is gone from the server: whatever it had begun is rolled back.
    void wait_until_gone(const std::string& id) {
        QTRY_COMPARE_WITH_TIMEOUT(db().scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + id),
                                  std::string("0"), 20000);
    }
    std::vector<std::string> table_rows() {
        return db().column("SELECT CONCAT(`YY号`, '/', `状态`, '/', IFNULL(`备注`, '')) FROM `" + own_table +
                           "` ORDER BY 1");
    }

    db_connection* through_proxy = nullptr;
};

struct command_case {
    const char* item;
    bool on_resigned;  // the resigned list, else the staff list
    bool ticked;       // acts on the ticked rows, else on the selected one
    const char* failure;
};

TEST_F(list_command_fault_test, a_server_that_stops_mid_command_fails_it_and_changes_nothing) {
    for (int i = 0; i < 10; ++i) {
        add_member({std::to_string(1000 + i)});
        add_member({std::to_string(2000 + i), "n", "离职", "旧"});
    }
    tcp_fault_proxy proxy(db().settings().port);
    open_window_through(proxy);
    set_input_box_hook([](const input_request&) { return std::optional<std::string>("新"); });
    const std::vector<std::string> before = table_rows();
    const command_case cases[] = {
        {"删除用户", false, true, "删除失败"},     {"删除此用户", true, true, "删除失败"},
        {"添加离职", false, false, "添加失败"},    {"恢复离职", true, false, "修改失败！"},
        {"修改离职备注", true, false, "修改失败"},
    };
    for (const command_case& c : cases) {
        SCOPED_TRACE(c.item);
        report_list& list = c.on_resigned ? resigned() : staff();
        if (c.ticked)
            list.rows().tick_all();
        const std::size_t rows_before = list.rows().row_count();
        const std::string id = session_id();
        shown.clear();

        // The server stops answering once the command's transaction has begun.
        proxy.stall_after_statement("START TRANSACTION");
        // The staff list is the page in view.
        paint_counter painted(staff().viewport());
        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, [&] { staff().viewport()->update(); });
        repaint.start(50);
        bool disabled_meanwhile = false;
        QTimer::singleShot(300, window.get(), [&] { disabled_meanwhile = !window->isEnabled(); });
        choose(list, 0, c.item, false);
        EXPECT_FALSE(window->isEnabled()) << "the command runs off the GUI thread";
        wait_for_command_end();
        repaint.stop();

        EXPECT_TRUE(disabled_meanwhile);
        EXPECT_GE(painted.paints, 5) << "the window went on painting";
        EXPECT_EQ(shown, std::vector<std::string>{std::string(c.failure) + "|信息："});
        EXPECT_EQ(list.rows().row_count(), rows_before) << "no row left the list";
        // What the stalled line still held reaches the server now, and is undone with its
        // session.
        proxy.set_stalled(false);
        wait_until_gone(id);
        EXPECT_EQ(table_rows(), before);
    }

    // The server answers again: the delete is done.
    shown.clear();
    staff().rows().tick_all();
    choose(staff(), 0, "删除用户");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM `" + own_table + "` WHERE `状态` <> '离职'"), "0");
    EXPECT_EQ(staff().rows().row_count(), 0u);
}

// The server goes away between the delete and its commit: the delete is not kept.
TEST_F(list_command_fault_test, a_delete_whose_server_went_away_before_the_commit_is_undone) {
    for (int i = 0; i < 10; ++i)
        add_member({std::to_string(3000 + i)});
    tcp_fault_proxy proxy(db().settings().port);
    open_window_through(proxy);
    const std::string id = session_id();
    staff().rows().tick_all();
    proxy.go_down_after_statement("DELETE FROM");
    choose(staff(), 0, "删除用户");
    EXPECT_EQ(shown, std::vector<std::string>{"删除失败|信息："});
    EXPECT_EQ(staff().rows().row_count(), 10u);
    wait_until_gone(id);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM `" + own_table + "`"), "10");
}

using ticked_delete_test = staff_window_fixture;

TEST_F(ticked_delete_test, ten_thousand_ticked_rows_are_deleted_in_one_go) {
    std::string values;
    for (int i = 0; i < 12000; ++i)
        values += std::string(i ? ", " : "") + "('n', '" + std::to_string(100000 + i) + "', '离线')";
    db().execute("INSERT INTO `" + own_table + "` (`昵称`, `YY号`, `状态`) VALUES " + values);
    open_window();
    refresh();
    ASSERT_EQ(staff().rows().row_count(), 12000u);
    staff().rows().tick_all();
    for (std::size_t i = 0; i < 12000; i += 6)  // 2000 rows stay, between the ticked ones
        staff().rows().set_ticked(i, false);

    choose(staff(), 0, "删除用户", false);
    EXPECT_FALSE(window->isEnabled()) << "the delete runs off the GUI thread";
    wait_for_command_end();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(staff().rows().row_count(), 2000u);
    EXPECT_EQ(column(staff(), number_column), [] {
        std::vector<std::string> numbers;
        for (int i = 1; i <= 2000; ++i)
            numbers.push_back(std::to_string(i));
        return numbers;
    }());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM `" + own_table + "`"), "2000");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM `" + own_table + "` WHERE (`YY号` - 100000) % 6 = 0"), "2000");
    wait_for_refreshes();
    EXPECT_EQ(staff().rows().row_count(), 2000u);
}

}  // namespace
