// The console's workbook commands on 10,000 personnel rows: the export (snapshot of the
// list, then the file written), and the import in its two steps, reading the workbook into
// list rows and storing those rows into the personnel table (each member its own
// count, delete and insert transaction). The store needs the private MariaDB server (see
// README): run with STAFF_TEST_CONNECTION_INI pointing at its connection.ini.

#include "excel/list_export.h"
#include "excel/sheet_import.h"
#include "excel/staff_import.h"
#include "staff/staff_columns.h"

#include "db/connection.h"
#include "records/staff_tables.h"
#include "test_database.h"
#include "text/encoding.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const std::string table = "benchexcel";

std::string workbook_path() {
    return (std::filesystem::temp_directory_path() / "bench_excel_lists.xls").string();
}

// A personnel list as a load leaves it: numbered rows of Chinese and Latin texts.
std::vector<report_cells> personnel_rows(int count) {
    std::vector<report_cells> rows;
    for (int r = 0; r < count; ++r)
        rows.push_back({std::to_string(r + 1), "昵称"_gbk + std::to_string(r), "运营"_gbk, "主持"_gbk,
                        std::to_string(100000 + r), "12345678", "wx" + std::to_string(r), "13800000000",
                        "08:00-12:00", "2024年1月1日"_gbk, "审核"_gbk, "广东省深圳市南山区"_gbk,
                        r % 2 ? std::string() : "备注"_gbk, "在线"_gbk});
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
    list.set_rows(personnel_rows(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const list_snapshot snapshot = take_list_snapshot(list, titles());
        if (!export_list_to_excel(snapshot, workbook_path()))
            throw std::runtime_error("export failed");
    }
}
BENCHMARK(BM_export_staff_list)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_import_read_rows(benchmark::State& state) {
    report_model list(staff_list_columns(), true);
    list.set_rows(personnel_rows(static_cast<int>(state.range(0))));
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

// The table holds every member once before each pass: the import of an unchanged export,
// where each member's one record is replaced.
void BM_import_store_rows(benchmark::State& state) {
    static const auto database = std::make_unique<test_database>();
    db_connection* connection = database->connection();
    const std::vector<report_cells> rows = personnel_rows(static_cast<int>(state.range(0)));
    const session signed_in{connection, {}, table};
    db_execute(connection, "DROP TABLE IF EXISTS `" + table + "`");
    if (!db_execute(connection, create_staff_table_statement(table)))
        throw std::runtime_error("cannot make the table");
    import_outcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        db_execute(connection, "DELETE FROM `" + table + "`");
        if (store_imported_staff(signed_in, rows).failed != 0)
            throw std::runtime_error("cannot fill the table");
        state.ResumeTiming();
        outcome = store_imported_staff(signed_in, rows);
    }
    state.counters["stored"] = static_cast<double>(outcome.stored);
    state.counters["failed"] = static_cast<double>(outcome.failed);
}
BENCHMARK(BM_import_store_rows)->Arg(10000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
