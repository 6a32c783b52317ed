// The console's workbook commands on 10,000 staff rows: the export (snapshot of the
// list, then the file written), and the import in its two steps, reading the workbook into
// list rows and storing those rows into the staff table, beside the least the server
// can do for the same store, and the whole import up to its outcome message. The store
// needs the private MariaDB server (see README): run with STAFF_TEST_CONNECTION_INI
// pointing at its connection.ini.

#include "excel/list_export.h"
#include "excel/sheet_import.h"
#include "excel/staff_import.h"
#include "staff/staff_columns.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "db/transaction.h"
#include "records/staff_tables.h"
#include "test_database.h"
#include "text/encoding.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

const std::string table = "benchexcel";

std::string workbook_path() {
    return (std::filesystem::temp_directory_path() / "bench_excel_lists.xls").string();
}

// A staff list as a load leaves it: numbered rows of Chinese and Latin texts.
std::vector<report_cells> staff_list_rows(int count) {
    std::vector<report_cells> rows;
    for (int r = 0; r < count; ++r)
        rows.push_back({std::to_string(r + 1), "昵称"_gbk + std::to_string(r), "运营"_gbk, "主持"_gbk,
                        std::to_string(100000 + r), "12345678", "wx" + std::to_string(r), "13800000000", "08:00-12:00",
                        "2024年1月1日"_gbk, "审核"_gbk, "广东省深圳市南山区"_gbk, r % 2 ? std::string() : "备注"_gbk,
                        "在线"_gbk});
    return rows;
}

std::vector<std::string> titles() {
    std::vector<std::string> names;
    for (const report_column& column : staff_list_columns())
        names.push_back(column.title);
    return names;
}

void BM_export_staff_list(benchmark::State& state) {
    report_model list(staff_list_columns(), true);
    list.set_rows(staff_list_rows(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const list_snapshot snapshot = take_list_snapshot(list, titles());
        if (!export_list_to_excel(snapshot, workbook_path()))
            throw std::runtime_error("export failed");
    }
}
BENCHMARK(BM_export_staff_list)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_import_read_rows(benchmark::State& state) {
    report_model list(staff_list_columns(), true);
    list.set_rows(staff_list_rows(static_cast<int>(state.range(0))));
    if (!export_list_to_excel(take_list_snapshot(list, titles()), workbook_path()))
        throw std::runtime_error("export failed");
    for (auto _ : state) {
        std::vector<report_cells> rows;
        if (!read_list_rows(workbook_path(), staff_column_count, rows))
            throw std::runtime_error("open failed");
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_import_read_rows)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The staff table of the store benchmarks, holding every member once: the import of an
// unchanged export, where each member's one record is replaced.
class filled_table {
public:
    explicit filled_table(const std::vector<report_cells>& rows) : rows_(rows) {
        run("DROP TABLE IF EXISTS `" + table + "`");
        run(create_staff_table_statement(table));
        refill();
    }
    db_connection* connection() const { return database_.connection(); }
    session signed_in() const { return session{connection(), {}, table}; }

    void refill() const {
        run("DELETE FROM `" + table + "`");
        run(insert_all_statement(connection(), rows_));
    }

    // One INSERT of every row (values GBK, column 0 not stored).
    static std::string insert_all_statement(db_connection* connection, const std::vector<report_cells>& rows) {
        std::string statement = "INSERT INTO `" + table + "` VALUES ";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            statement += r ? ",(" : "(";
            for (std::size_t c = nickname_column; c < staff_column_count; ++c)
                statement += (c > nickname_column ? "," : "") + sql_value(connection, rows[r][c]);
            statement += ")";
        }
        return statement;
    }

private:
    void run(const std::string& statement) const {
        if (!db_execute(connection(), statement))
            throw std::runtime_error("cannot prepare the benchmark table: " + statement.substr(0, 80));
    }
    test_database database_;
    std::vector<report_cells> rows_;
};

// What "导入人事excel" stores once the rows are read.
void BM_import_store(benchmark::State& state) {
    const std::vector<report_cells> rows = staff_list_rows(static_cast<int>(state.range(0)));
    const filled_table filled(rows);
    import_outcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        filled.refill();
        state.ResumeTiming();
        outcome = store_imported_staff(filled.signed_in(), rows);
    }
    state.counters["stored"] = static_cast<double>(outcome.stored);
    state.counters["failed"] = static_cast<double>(outcome.failed);
}
BENCHMARK(BM_import_store)->Arg(10000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The least the server can do for the same end: in one transaction, the old records
// deleted and the rows added by one multi-row INSERT built from the same list rows.
void BM_import_store_floor(benchmark::State& state) {
    const std::vector<report_cells> rows = staff_list_rows(static_cast<int>(state.range(0)));
    const filled_table filled(rows);
    db_connection* connection = filled.connection();
    for (auto _ : state) {
        state.PauseTiming();
        filled.refill();
        state.ResumeTiming();
        const bool stored = db_run_in_transaction(
            connection, {"DELETE FROM `" + table + "`", filled_table::insert_all_statement(connection, rows)});
        if (!stored)
            throw std::runtime_error("the floor's transaction failed");
    }
}
BENCHMARK(BM_import_store_floor)->Arg(10000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// From the file chosen to the outcome the user is told: the workbook read into list rows,
// the rows stored, the message's text.
void BM_import_to_outcome_message(benchmark::State& state) {
    const std::vector<report_cells> rows = staff_list_rows(static_cast<int>(state.range(0)));
    const filled_table filled(rows);
    report_model list(staff_list_columns(), true);
    list.set_rows(rows);
    if (!export_list_to_excel(take_list_snapshot(list, titles()), workbook_path()))
        throw std::runtime_error("export failed");
    std::string message;
    for (auto _ : state) {
        state.PauseTiming();
        filled.refill();
        state.ResumeTiming();
        std::vector<report_cells> read;
        if (!read_list_rows(workbook_path(), staff_column_count, read))
            throw std::runtime_error("open failed");
        message = import_outcome_text(store_imported_staff(filled.signed_in(), read));
    }
    state.SetLabel(gbk_to_utf8(message));
}
BENCHMARK(BM_import_to_outcome_message)->Arg(10000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
