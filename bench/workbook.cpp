// Writing and reading a personnel export of 65,535 rows of 14 texts (and the title row),
// the largest list an .xls sheet holds. The writer leaves its workbook at
// $TMPDIR/bench_workbook_65535x14.xls, so that other readers can time the same file
// (see README).

#include "office/xls_reader.h"
#include "office/xls_writer.h"
#include "text/encoding.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr int data_rows = 65535;

std::string workbook_path() {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/bench_workbook_65535x14.xls";
}

// Row i of the export, as bench/write_workbook.pl makes it too.
sheet_row staff_row(int i) {
    static const std::string departments[] = {"一部"_gbk, "二部"_gbk, "三部"_gbk, "四部"_gbk,
                                              "五部"_gbk};
    static const std::string positions[] = {"主持"_gbk, "管理"_gbk, "运营"_gbk, "助理"_gbk};
    static const std::string reviewers[] = {"张三"_gbk, "李四"_gbk, "王五"_gbk};
    static const std::string states[] = {"在线"_gbk, "离线"_gbk, "离职"_gbk};
    const std::string n = std::to_string(i);
    return {n,
            "昵称"_gbk + n,
            departments[i % 5],
            positions[i % 4],
            std::to_string(10000000 + i * 7),
            std::to_string(100000 + i * 13),
            "wx_" + n,
            std::to_string(13800000000LL + i),
            "20:00-22:00",
            "2024年"_gbk + std::to_string(i % 12 + 1) + "月"_gbk + std::to_string(i % 28 + 1) +
                "日"_gbk,
            reviewers[i % 3],
            "广东省深圳市南山区"_gbk + n + "号"_gbk,
            i % 2 ? std::string() : "备注"_gbk + n,
            states[i % 3]};
}

sheet_rows staff_rows() {
    sheet_rows rows;
    rows.reserve(data_rows + 1);
    rows.push_back({"编号"_gbk, "昵称"_gbk, "部门"_gbk, "职位"_gbk, "YY号"_gbk, "QQ号"_gbk,
                    "微信号"_gbk, "手机号"_gbk, "在线时间"_gbk, "入会时间"_gbk,
                    "审核人/考核人"_gbk, "地址"_gbk, "备注"_gbk, "状态"_gbk});
    for (int i = 1; i <= data_rows; ++i)
        rows.push_back(staff_row(i));
    return rows;
}

void write_workbook(const sheet_rows& rows) {
    if (auto result = write_xls(workbook_path(), rows); !result)
        throw std::runtime_error(result.error);
}

void write_65535x14(benchmark::State& state) {
    const sheet_rows rows = staff_rows();
    for (auto _ : state)
        write_workbook(rows);
}
BENCHMARK(write_65535x14)->Unit(benchmark::kMillisecond);

void read_65535x14(benchmark::State& state) {
    write_workbook(staff_rows());
    for (auto _ : state) {
        sheet_rows rows;
        if (auto result = read_xls(workbook_path(), rows); !result || rows.size() != data_rows + 1)
            throw std::runtime_error("reading failed: " + result.error);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(read_65535x14)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
