// The clock-in client's member look-up over many staff tables, beside the floor: one
// indexed SELECT of the same number from one table that holds every member. Needs the
// private MariaDB server (see README): run with STAFF_TEST_CONNECTION_INI pointing at its
// connection.ini.

#include "member_lookup.h"

#include "db/connection.h"
#include "db/read_pool.h"
#include "db/sql_quote.h"
#include "records/staff_tables.h"
#include "test_database.h"
#include "text/encoding.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int rows_per_table = 100;
const std::string member_number = "77777777";

// A staff table name of registration's form for a number: "aaaaaaa" + three letters.
std::string table_name(int index) {
    std::string name(10, 'a');
    for (int place = 9; place >= 7; --place, index /= 26)
        name[place] = static_cast<char>('a' + index % 26);
    return name;
}

// The values of one member row for an INSERT.
std::string member_values(int place, const std::string& yy) {
    return "('昵称" + std::to_string(place) + "','部门','职位','" + yy +
           "','1','2','3','08:00-12:00','2024年1月1日','审核','地址','备注','离线')";
}

// A fresh database with `tables` staff tables of `rows` members each, made as
// registration makes them; the benchmarked member is the last row of the last table.
class staff_tables {
public:
    explicit staff_tables(int tables, int rows = rows_per_table) {
        for (int t = 0; t < tables; ++t) {
            const std::string name = table_name(t);
            run(create_staff_table_statement(name));
            constexpr int rows_per_insert = 1000;
            for (int first = 0; first < rows; first += rows_per_insert) {
                std::string insert = "INSERT INTO `" + name + "` VALUES ";
                for (int r = first; r < std::min(rows, first + rows_per_insert); ++r) {
                    const bool member = t == tables - 1 && r == rows - 1;
                    const std::string yy = member ? member_number : std::to_string(100000 + t * rows + r);
                    insert += std::string(r > first ? "," : "") + member_values(r, yy);
                }
                run(insert);
            }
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

// Looks the member up on `pool`, or with every statement on the one connection.
void look_up(benchmark::State& state, std::size_t tables_per_query, read_pool* pool) {
    const int tables = static_cast<int>(state.range(0));
    db_connection* connection = database_with(tables).connection();
    const std::string yy = member_number;
    for (auto _ : state) {
        std::string found_in;
        const bool found = find_member_table(
                               connection, pool, yy,
                               [&](const std::string& table, const staff_row&) {
                                   found_in = table;
                                   return true;
                               },
                               tables_per_query) == member_search::found;
        if (!found || found_in != table_name(tables - 1))
            state.SkipWithError("the member was not found where it is");
        benchmark::DoNotOptimize(found_in);
    }
    state.counters["tables"] = tables;
    state.counters["per_table"] =
        benchmark::Counter(tables, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Look-ups are timed in real time (the work is the server's) after half a second of
// warming up, once the server has settled after filling the tables.
void look_up_timing(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseRealTime()->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
}

// The clock-in client's pool for the database of `state.range(0)` tables.
read_pool* shared_pool(const benchmark::State& state) {
    return shared_read_pool(database_with(static_cast<int>(state.range(0))).connection());
}

// As the clock-in client does it: the default batches, on the shared read pool.
void BM_find_member_table(benchmark::State& state) {
    look_up(state, default_tables_per_query, shared_pool(state));
}
BENCHMARK(BM_find_member_table)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Apply(look_up_timing);

// The same batches, all on the one connection: what the pool adds.
void BM_find_member_table_one_connection(benchmark::State& state) {
    look_up(state, default_tables_per_query, nullptr);
}
BENCHMARK(BM_find_member_table_one_connection)->Arg(1000)->Arg(3000)->Apply(look_up_timing);

// One statement per table on the one connection, as the walk was first written: for comparison.
void BM_find_member_table_one_by_one(benchmark::State& state) {
    look_up(state, 1, nullptr);
}
BENCHMARK(BM_find_member_table_one_by_one)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Apply(look_up_timing);

// 1,000 tables asked in batches of 25 to 1,000 tables per statement: where the default sits.
void BM_find_member_table_batch_size(benchmark::State& state) {
    look_up(state, static_cast<std::size_t>(state.range(1)), shared_pool(state));
}
BENCHMARK(BM_find_member_table_batch_size)->ArgsProduct({{1000}, {25, 50, 100, 250, 1000}})->Apply(look_up_timing);

// 1,000 tables on pools of 1 to 8 sessions: where the default sits.
void BM_find_member_table_pool_size(benchmark::State& state) {
    const staff_tables& database = database_with(static_cast<int>(state.range(0)));
    connection_settings settings = test_server_settings();
    settings.database = db_database_name(database.connection());
    read_pool pool(settings, static_cast<std::size_t>(state.range(1)));
    look_up(state, default_tables_per_query, &pool);
}
BENCHMARK(BM_find_member_table_pool_size)->ArgsProduct({{1000}, {1, 2, 4, 6, 8}})->Apply(look_up_timing);

// One SELECT of the member's number from `table`, which holds it once.
void select_member(benchmark::State& state, db_connection* connection, const std::string& table) {
    const std::string statement =
        "select *from " + sql_identifier(table) + " where YY号=" + sql_value(connection, member_number);
    for (auto _ : state) {
        result_ptr rows = db_query(connection, statement);
        if (db_row_count(rows) != 1)
            state.SkipWithError("the member was not found");
        benchmark::DoNotOptimize(rows);
    }
}

// From the one table of 100 members that holds it.
void BM_select_from_one_table(benchmark::State& state) {
    select_member(state, database_with(10).connection(), table_name(9));
}
BENCHMARK(BM_select_from_one_table)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor: the look-up were every member in one table, one indexed SELECT among 100,000.
void BM_member_floor(benchmark::State& state) {
    static const staff_tables everyone(1, 100000);
    select_member(state, everyone.connection(), table_name(0));
}
BENCHMARK(BM_member_floor)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
