// Loading a staff table into the console's staff list (query, rows handed to the
// list, the visible rows painted), beside the bare SELECT and beside filling a
// QTableWidget with one item per cell from the same query; and the display step alone for
// both. Needs the private MariaDB server (see README): run with STAFF_TEST_CONNECTION_INI
// pointing at its connection.ini.

#include "staff/staff_columns.h"
#include "staff/staff_lists.h"

#include "db/connection.h"
#include "platform/qt_text.h"
#include "records/staff_tables.h"
#include "test_database.h"
#include "ui/report_list.h"

#include <QApplication>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const std::string table = "benchstaff";

// A fresh database whose staff table holds `records` members, one in eight of them
// left ("离职").
class staff_table {
public:
    explicit staff_table(int records) {
        run(create_staff_table_statement("benchstaff"));
        for (int first = 0; first < records; first += 1000) {
            std::string insert = "INSERT INTO `" + table + "` VALUES ";
            for (int r = first; r < std::min(records, first + 1000); ++r) {
                insert += std::string(r > first ? "," : "") + "('昵称" + std::to_string(r) + "','运营','主持','" +
                          std::to_string(100000 + r) + "','12345678','wx" + std::to_string(r) +
                          "','13800000000','08:00-12:00','2024年1月1日','审核','某地','备注','" +
                          (r % 8 ? "离线" : "离职") + "')";
            }
            run(insert);
        }
    }
    session signed_in() const { return session{db_.connection(), {}, table}; }

private:
    void run(const std::string& statement) const {
        if (!db_execute(db_.connection(), statement))
            throw std::runtime_error("cannot prepare the benchmark database: " + statement.substr(0, 80));
    }
    test_database db_;
};

staff_table& table_with(int records) {
    static std::map<int, std::unique_ptr<staff_table>> made;
    auto& slot = made[records];
    if (!slot)
        slot = std::make_unique<staff_table>(records);
    return *slot;
}

// The console's staff and resigned lists, shown at their size.
struct console_lists {
    report_list staff{staff_list_columns(), true};
    report_list resigned{staff_list_columns(), true};
    report_list hidden{{{"YY", 50}}, false};
    staff_lists lists{staff.rows(), resigned.rows(), hidden.rows()};

    console_lists() {
        staff.resize(1192, 472);
        staff.show();
    }
    void paint() { staff.viewport()->repaint(); }
};

// A table widget with the same columns, filled one item per cell.
struct item_table {
    QTableWidget table;

    item_table() {
        const std::vector<report_column> columns = staff_list_columns();
        table.setColumnCount(static_cast<int>(columns.size()));
        for (int c = 0; c < table.columnCount(); ++c) {
            table.setHorizontalHeaderItem(c,
                                          new QTableWidgetItem(to_qstring(columns[static_cast<std::size_t>(c)].title)));
            table.setColumnWidth(c, columns[static_cast<std::size_t>(c)].width);
        }
        table.resize(1192, 472);
        table.show();
    }
    void fill(const std::vector<report_cells>& rows) {
        table.setRowCount(0);
        table.setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < table.rowCount(); ++r) {
            const report_cells& cells = rows[static_cast<std::size_t>(r)];
            for (int c = 0; c < table.columnCount(); ++c) {
                auto* item = new QTableWidgetItem(to_qstring(cells[static_cast<std::size_t>(c)]));
                if (c == 0)
                    item->setCheckState(Qt::Unchecked);
                table.setItem(r, c, item);
            }
        }
    }
    void paint() { table.viewport()->repaint(); }
};

// The staff rows of the load, numbered, as both lists show them.
std::vector<report_cells> staff_list_rows(std::vector<report_cells> records) {
    return route_staff_records(std::move(records), {}).staff;
}

// What a refresh of the staff lists costs: the query, the records converted and sent to
// their lists, the visible rows painted.
void BM_staff_list_load(benchmark::State& state) {
    const session signed_in = table_with(static_cast<int>(state.range(0))).signed_in();
    console_lists shown;
    list_loader load = shown.lists.loader();
    for (auto _ : state) {
        list_update update = load(signed_in);  // the worker's part
        update();                              // the GUI thread's part
        shown.paint();
    }
    state.counters["rows_shown"] = static_cast<double>(shown.staff.rows().row_count());
}
BENCHMARK(BM_staff_list_load)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_load_into_table_widget(benchmark::State& state) {
    const session signed_in = table_with(static_cast<int>(state.range(0))).signed_in();
    item_table shown;
    for (auto _ : state) {
        std::optional<std::vector<report_cells>> records = load_staff_records(signed_in);
        shown.fill(staff_list_rows(records ? std::move(*records) : std::vector<report_cells>{}));
        shown.paint();
    }
    state.counters["rows_shown"] = shown.table.rowCount();
}
BENCHMARK(BM_load_into_table_widget)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The query and the conversion to GBK rows alone: what both loads share.
void BM_query_only(benchmark::State& state) {
    const session signed_in = table_with(static_cast<int>(state.range(0))).signed_in();
    for (auto _ : state)
        benchmark::DoNotOptimize(load_staff_records(signed_in));
}
BENCHMARK(BM_query_only)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The least the load can cost: the same SELECT with its fields copied out of the result, as
// the connection stores every result.
void BM_staff_list_raw_select(benchmark::State& state) {
    const session signed_in = table_with(static_cast<int>(state.range(0))).signed_in();
    for (auto _ : state) {
        result_ptr result = db_query(signed_in.connection, "SELECT * FROM  `" + table + "`");
        if (db_row_count(result) != static_cast<std::size_t>(state.range(0)))
            throw std::runtime_error("the raw select missed rows");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_staff_list_raw_select)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The display step alone, on rows already read.
std::vector<report_cells> made_rows(int count) {
    std::vector<report_cells> rows;
    for (int r = 0; r < count; ++r) {
        report_cells cells(staff_column_count, "abc");
        cells[number_column] = std::to_string(r + 1);
        cells[yy_column] = std::to_string(100000 + r);
        rows.push_back(std::move(cells));
    }
    return rows;
}

void BM_show_rows_report_list(benchmark::State& state) {
    const std::vector<report_cells> rows = made_rows(static_cast<int>(state.range(0)));
    console_lists shown;
    for (auto _ : state) {
        shown.staff.rows().set_rows(rows);
        shown.paint();
    }
}
BENCHMARK(BM_show_rows_report_list)->Arg(10000)->Arg(65536)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_show_rows_table_widget(benchmark::State& state) {
    const std::vector<report_cells> rows = made_rows(static_cast<int>(state.range(0)));
    item_table shown;
    for (auto _ : state) {
        shown.fill(rows);
        shown.paint();
    }
}
BENCHMARK(BM_show_rows_table_widget)->Arg(10000)->Arg(65536)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
