// The clock-in client's member look-up over many personnel tables, beside one SELECT of
// the same number from one table. Needs the private MariaDB server (see README): run with
// STAFF_TEST_CONNECTION_INI pointing at its connection.ini.

#include "member_lookup.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "records/staff_tables.h"
#include "test_database.h"
#include "text/encoding.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int rows_per_table = 100;
const std::string member_number = "77777777";

// A personnel table name of registration's form for a number: "aaaaaaa" + three letters.
std::string table_name(int index) {
    std::string name(10, 'a');
    for (int place = 9; place >= 7; --place, index /= 26)
        name[place] = static_cast<char>('a' + index % 26);
    return name;
}

// A fresh database with `tables` personnel tables of 100 members each; the benchmarked
// member is the last row of the last table.
class staff_tables {
public:
    explicit staff_tables(int tables) {
        for (int t = 0; t < tables; ++t) {
            const std::string name = table_name(t);
            run(create_staff_table_statement(name));
            std::string insert = "INSERT INTO `" + name + "` VALUES ";
            for (int r = 0; r < rows_per_table; ++r) {
                const bool member = t == tables - 1 && r == rows_per_table - 1;
                const std::string yy = member ? member_number : std::to_string(100000 + t * rows_per_table + r);
                insert += std::string(r ? "," : "") + "('昵称" + std::to_string(r) + "','部门','职位','" + yy +
                          "','1','2','3','08:00-12:00','2024年1月1日','审核','地址','备注','离线')";
            }
            run(insert);
        }
    }
    db_connection* connection() const { return db_.connection(); }

private:
    void run(const std::string& statement) const {
        if (!db_execute(db_.connection(), statement))
            throw std::runtime_error("cannot prepare the benchmark database: " + statement.substr(0, 80));
    }
    test_database db_;
};

staff_tables& database_with(int tables) {
    static std::map<int, std::unique_ptr<staff_tables>> made;
    auto& slot = made[tables];
    if (!slot)
        slot = std::make_unique<staff_tables>(tables);
    return *slot;
}

void look_up(benchmark::State& state, std::size_t tables_per_query) {
    const int tables = static_cast<int>(state.range(0));
    db_connection* connection = database_with(tables).connection();
    const std::string yy = member_number;
    for (auto _ : state) {
        std::string found_in;
        bool found = find_member_table(connection, yy, [&](const std::string& table, const staff_row&) {
            found_in = table;
            return true;
        }, tables_per_query);
        if (!found || found_in != table_name(tables - 1))
            state.SkipWithError("the member was not found where it is");
        benchmark::DoNotOptimize(found_in);
    }
    state.counters["tables"] = tables;
    state.counters["per_table"] =
        benchmark::Counter(tables, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// As the clock-in client does it: up to 100 tables per statement.
void BM_find_member_table(benchmark::State& state) {
    look_up(state, default_tables_per_query);
}
BENCHMARK(BM_find_member_table)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

// One statement per table, for comparison.
void BM_find_member_table_one_by_one(benchmark::State& state) {
    look_up(state, 1);
}
BENCHMARK(BM_find_member_table_one_by_one)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

// 1,000 tables asked in batches of 25 to 1,000 tables per statement: where the default sits.
void BM_find_member_table_batch_size(benchmark::State& state) {
    look_up(state, static_cast<std::size_t>(state.range(1)));
}
BENCHMARK(BM_find_member_table_batch_size)
    ->ArgsProduct({{1000}, {25, 100, 250, 1000}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The floor: one SELECT of the same number from the one table that holds it.
void BM_select_from_one_table(benchmark::State& state) {
    db_connection* connection = database_with(10).connection();
    const std::string statement = "select *from " + sql_identifier(table_name(9)) +
                                  " where YY号=" + sql_value(connection, member_number);
    for (auto _ : state) {
        result_ptr rows = db_query(connection, statement);
        if (db_row_count(rows) != 1)
            state.SkipWithError("the member was not found");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_select_from_one_table)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
