// "删除用户" on 10,000 ticked members of a staff table of 10,000 or 65,544 records: the
// console's delete (one transaction, a thousand numbers to a statement) beside one DELETE
// per number in the same transaction, on a table with our index on the number and on one
// without it (as the original programs made them). Needs the private MariaDB server (see
// README): run with STAFF_TEST_CONNECTION_INI pointing at its connection.ini.

#include "db/connection.h"
#include "db/transaction.h"
#include "records/staff_list.h"
#include "records/staff_tables.h"
#include "test_database.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int ticked = 10000;

class staff_table {
public:
    staff_table() {
        run(create_staff_table_statement("deletestaf"));
        // The same columns without the index, as a table of the original programs.
        run("CREATE TABLE `benchplain` LIKE `deletestaf`");
        run("ALTER TABLE `benchplain` DROP INDEX `member_yy`");
    }
    db_connection* connection() const { return db_.connection(); }

    // `records` members, numbers 100000 on; the first `ticked` of them are the ones deleted.
    void fill(const std::string& table, int records) const {
        run("TRUNCATE TABLE `" + table + "`");
        for (int first = 0; first < records; first += 2000) {
            std::string insert = "INSERT INTO `" + table + "` (`昵称`, `YY号`, `状态`) VALUES ";
            for (int r = first; r < std::min(records, first + 2000); ++r)
                insert += std::string(r > first ? "," : "") + "('昵称','" + std::to_string(100000 + r) + "','离线')";
            run(insert);
        }
    }

private:
    void run(const std::string& statement) const {
        if (!db_execute(db_.connection(), statement))
            throw std::runtime_error("cannot prepare the benchmark database: " + statement.substr(0, 80));
    }
    test_database db_;
};

staff_table& bench_table() {
    static staff_table table;
    return table;
}

std::vector<std::string> ticked_numbers() {
    std::vector<std::string> numbers;
    for (int r = 0; r < ticked; ++r)
        numbers.push_back(std::to_string(100000 + r));
    return numbers;
}

void run_delete(benchmark::State& state, const std::string& table, bool per_row) {
    staff_table& bench = bench_table();
    const std::vector<std::string> numbers = ticked_numbers();
    for (auto _ : state) {
        state.PauseTiming();
        bench.fill(table, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        bool deleted = false;
        if (per_row) {
            std::vector<std::string> statements;
            for (const std::string& yy : numbers)
                statements.push_back(delete_member_statement(bench.connection(), table, yy));
            deleted = db_run_in_transaction(bench.connection(), statements);
        } else {
            deleted = delete_members(bench.connection(), table, numbers);
        }
        if (!deleted)
            state.SkipWithError("the delete failed");
    }
}

void BM_delete_in_chunks(benchmark::State& state) {
    run_delete(state, "deletestaf", false);
}
void BM_delete_in_chunks_unindexed(benchmark::State& state) {
    run_delete(state, "benchplain", false);
}
void BM_delete_per_row(benchmark::State& state) {
    run_delete(state, "deletestaf", true);
}

BENCHMARK(BM_delete_in_chunks)->Arg(10000)->Arg(65544)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_delete_in_chunks_unindexed)->Arg(10000)->Arg(65544)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_delete_per_row)->Arg(10000)->Arg(65544)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
