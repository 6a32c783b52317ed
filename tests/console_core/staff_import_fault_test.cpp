// The import when other consoles and the network get in its way: two imports of one
// workbook into one table during a server pause end as if one had run after the other; a
// server that stops answering ends the import after one time-out and one try to connect,
// saying what was stored; the program's end stops it at a batch's end, and the log says
// what was stored.

#include "excel/staff_import.h"
#include "records/staff_tables.h"
#include "staff/staff_columns.h"

#include "db/connection.h"
#include "log_capture.h"
#include "platform/workers.h"
#include "tcp_fault_proxy.h"
#include "test_database.h"
#include "test_patience.h"
#include "text/encoding.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class staff_import_fault : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<test_database>(); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        database->execute("DROP TABLE IF EXISTS `" + table + "`");
        database->execute(create_staff_table_statement(table));
    }
    void TearDown() override {
        for (db_connection* c : opened)
            db_close(c);
    }

    // A session of the import's own through `proxy`, whose statements wait `io_timeout`
    // seconds at most.
    session session_through(const tcp_fault_proxy& proxy, unsigned io_timeout) {
        const connection_settings& s = database->settings();
        db_connection* c = db_open(s.host, s.user, s.password, s.database, proxy.port(), io_timeout);
        EXPECT_NE(c, nullptr);
        opened.push_back(c);
        return session{c, {}, table};
    }

    // `count` workbook rows of members numbered from 300000, each named once.
    static std::vector<report_cells> workbook_of(int count) {
        std::vector<report_cells> rows;
        for (int i = 0; i < count; ++i) {
            report_cells cells(staff_column_count);
            cells[number_column] = std::to_string(i + 1);
            cells[nickname_column] = "成员"_gbk + std::to_string(i);
            cells[yy_column] = std::to_string(300000 + i);
            cells[status_column] = "离线"_gbk;
            rows.push_back(cells);
        }
        return rows;
    }

    std::string records() const { return database->scalar("SELECT COUNT(*) FROM `" + table + "`"); }
    std::string numbers_held_twice() const {
        return database->scalar("SELECT COUNT(*) FROM (SELECT `YY号` FROM `" + table +
                                "` GROUP BY `YY号` HAVING COUNT(*) > 1) AS `twice`");
    }

    static std::unique_ptr<test_database> database;
    const std::string table = "importlock";
    std::vector<db_connection*> opened;
};

std::unique_ptr<test_database> staff_import_fault::database;

// The first import pauses inside its first batch, having counted the records of its
// members; the second then asks for the table's lock, in vain, until the first goes on.
TEST_F(staff_import_fault, two_imports_of_one_workbook_during_a_pause_store_each_member_once) {
    tcp_fault_proxy first_line(database->settings().port), second_line(database->settings().port);
    const session first = session_through(first_line, 20);
    const session second = session_through(second_line, 20);
    const std::vector<report_cells> rows = workbook_of(5000);
    first_line.stall_after_statement("SELECT `place`");
    second_line.count_statements("GET_LOCK");

    import_outcome first_outcome, second_outcome;
    std::atomic<bool> second_done{false};
    std::thread first_import([&] { first_outcome = store_imported_staff(first, rows); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first_line.stalled(); }, patience_ms));
    std::thread second_import([&] {
        second_outcome = store_imported_staff(second, rows);
        second_done = true;
    });
    // Asked twice: it found the lock taken, and waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second_done || second_line.counted_statements() >= 2; }, patience_ms));
    first_line.set_stalled(false);
    first_import.join();
    second_import.join();

    EXPECT_EQ(import_outcome_text(first_outcome), "导入成功，共5000条"_gbk);
    EXPECT_EQ(import_outcome_text(second_outcome), "导入成功，共5000条"_gbk);
    EXPECT_EQ(records(), "5000");
    EXPECT_EQ(numbers_held_twice(), "0");
}

// The line stalls for good, at each step of the import: it waits for one statement's
// time-out and one try to connect again, whatever it was doing (no time-out per member, no
// second try), then stops saying what was stored.
TEST_F(staff_import_fault, a_server_that_stops_answering_ends_the_import_saying_what_was_stored) {
    struct stall_case {
        const char* when;
        const char* stalls_after;  // the statement whose answer is the last; none: from the start
        int rows;
        std::size_t stored;
    };
    const stall_case cases[] = {
        {"from the start", nullptr, 50, 0},
        {"at the lock", "@@max_allowed_packet", 50, 0},
        {"inside the batch", "GET_LOCK", 50, 0},
        {"at the commit", "INSERT INTO", 50, 0},
        {"after the first batch", "COMMIT", 1050, 1000},
    };
    for (const stall_case& c : cases) {
        SCOPED_TRACE(c.when);
        SetUp();
        import_outcome outcome;
        int connections = 0;
        {
            // Gone before the table is counted, passing on nothing it held back.
            tcp_fault_proxy line(database->settings().port);
            const session importing = session_through(line, 1);
            if (c.stalls_after)
                line.stall_after_statement(c.stalls_after);
            else
                line.set_stalled(true);
            outcome = store_imported_staff(importing, workbook_of(c.rows));
            connections = line.accepted();
        }

        EXPECT_EQ(outcome.stored, c.stored);
        EXPECT_EQ(outcome.failed, c.rows - c.stored);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(import_outcome_text(outcome), "导入失败"_gbk + std::to_string(c.rows - c.stored) + "条，成功"_gbk +
                                                    std::to_string(c.stored) + "条"_gbk);
        EXPECT_EQ(records(), std::to_string(c.stored));
        // The first connection, and one try to open another.
        EXPECT_EQ(connections, 2);
    }
}

// How long a statement may be sizes every batch: when its answer is lost the import asks
// again on a new connection, as for any unit, instead of going on with a guess.
TEST_F(staff_import_fault, the_first_question_whose_answer_is_lost_is_asked_again_on_a_new_connection) {
    tcp_fault_proxy line(database->settings().port);
    const session importing = session_through(line, 20);
    line.lose_answer_to_statement("@@max_allowed_packet");
    line.count_statements("@@max_allowed_packet");

    const import_outcome outcome = store_imported_staff(importing, workbook_of(50));

    EXPECT_EQ(import_outcome_text(outcome), "导入成功，共50条"_gbk);
    EXPECT_EQ(line.counted_statements(), 2);
    EXPECT_EQ(records(), "50");
}

TEST_F(staff_import_fault, the_programs_end_stops_the_import_at_a_batch_end_and_the_log_says_what_was_stored) {
    log_capture log;
    tcp_fault_proxy line(database->settings().port);
    const session importing = session_through(line, 2);
    line.stall_after_statement("COMMIT");  // the first batch is stored, then the line waits
    import_outcome outcome;
    worker_ptr import = start_worker([&] { outcome = store_imported_staff(importing, workbook_of(3000)); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.stalled(); }, patience_ms));

    EXPECT_TRUE(stop_worker(import));
    line.set_stalled(false);

    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.stored, 1000u);
    EXPECT_EQ(records(), "1000");
    const std::vector<std::string> said = log.texts("staff.console");
    EXPECT_NE(std::find(said.begin(), said.end(),
                        "import stopped as the program ends: 1000 of 3000 members stored, "
                        "2000 not"),
              said.end())
        << log.all();
}

}  // namespace
