// The monthly attendance grid of an account with 200 members, each with an attended record
// on every day of a year (73,000 records): the console's way (one query for the account's
// members, one for the month's records, the grid built from them) beside the per-member way it replaced (one query for the names, then
// one query per name reading every attended record of that name, of all dates). Needs the
// private MariaDB server (see README): run with STAFF_TEST_CONNECTION_INI pointing at its
// connection.ini.

#include "queries/attendance_grid.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "net/marker_text.h"
#include "test_database.h"
#include "text/encoding.h"
#include "text/text_utils.h"

#include <QDate>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string owner = "benchgrida";
constexpr int members = 200;
constexpr int year = 2024;
constexpr int month = 3;

// A fresh database whose attendance table holds a year of attended days of every member,
// half of them in the padded date form, and as many rows of another account.
class attendance_year {
public:
    attendance_year() {
        add_rows(owner);
        add_rows("benchgridb");
    }
    db_connection* connection() const { return db_.connection(); }

private:
    void add_rows(const std::string& table) {
        const QDate first(year, 1, 1);
        for (int m = 0; m < members; ++m) {
            std::string insert = "INSERT INTO kaoqinbiao (`昵称`, `部门`, `职位`, `YY号`, `是否出勤`, `值班日期`, "
                                 "`值班时间`, `所属用户表`) VALUES ";
            for (QDate day = first; day.year() == year; day = day.addDays(1)) {
                const std::string date =
                    m % 2 ? day.toString("yyyy年MM月dd日").toStdString() : day.toString("yyyy年M月d日").toStdString();
                insert += std::string(day == first ? "" : ",") + "('昵称" + std::to_string(m) + "','运营','主持','" +
                          std::to_string(100000 + m) + "','√','" + date + "','09:00-18:00','" + table + "')";
            }
            if (!db_execute(db_.connection(), insert))
                throw std::runtime_error("cannot prepare the benchmark database");
        }
    }
    test_database db_;
};

attendance_year& records() {
    static attendance_year made;
    return made;
}

const grid_month chosen{year, month};

void BM_attendance_grid(benchmark::State& state) {
    db_connection* connection = records().connection();
    for (auto _ : state) {
        auto grid = query_attendance_grid(connection, owner, chosen).value_or(std::vector<report_cells>{});
        if (grid.size() != members)
            state.SkipWithError("wrong grid");
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(BM_attendance_grid)->Unit(benchmark::kMillisecond);

// The way the grid was built before: the names from every attended record of the account,
// then for each name every attended record of it, the month compared as text.
std::vector<report_cells> per_member_grid(db_connection* connection) {
    const std::string account = " and 所属用户表=" + sql_value(connection, owner) + " and 是否出勤='√'";
    std::vector<std::string> names;
    result_ptr all = db_query(connection, "select *from kaoqinbiao where 1=1" + account);
    for (std::size_t i = 0, n = db_row_count(all); i < n; ++i, db_next_row(all))
        db_read_field(all, "昵称", names.emplace_back());
    db_free_result(all);
    distinct_values(names);

    const std::string chosen_month = std::to_string(month);
    const int days = chosen.days();
    std::vector<report_cells> grid;
    for (const std::string& name : names) {
        result_ptr rows =
            db_query(connection, "select *from kaoqinbiao where 昵称=" + sql_value_utf8(connection, name) + account);
        report_cells& row = grid.emplace_back(4 + static_cast<std::size_t>(days) + 1);
        const char* columns[] = {"昵称", "部门", "职位", "YY号"};
        for (std::size_t c = 0; c < 4; ++c) {
            db_read_field(rows, columns[c], row[c]);
            row[c] = utf8_to_gbk(row[c]);
        }
        int counted = 0;
        for (std::size_t i = 0, n = db_row_count(rows); i < n; ++i, db_next_row(rows)) {
            std::string stored;
            db_read_field(rows, "值班日期", stored);
            const std::string date = utf8_to_gbk(stored);
            if (text_between_markers(date, "年"_gbk, "月"_gbk) != chosen_month)
                continue;
            const int day = std::atoi(text_between_markers(date, "月"_gbk, "日"_gbk).c_str());
            if (day >= 1 && day <= days)
                row[3 + static_cast<std::size_t>(day)] = "1";
            ++counted;
        }
        row.back() = std::to_string(counted);
        db_free_result(rows);
    }
    return grid;
}

void BM_attendance_grid_per_member(benchmark::State& state) {
    db_connection* connection = records().connection();
    for (auto _ : state) {
        std::vector<report_cells> grid = per_member_grid(connection);
        if (grid.size() != members)
            state.SkipWithError("wrong grid");
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(BM_attendance_grid_per_member)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
