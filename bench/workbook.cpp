// Writing and reading a staff export of 65,535 rows of 14 texts (and the title row),
// the largest list an .xls sheet holds, and reading a small workbook that declares the
// largest sheet but holds one cell, at IV65536. The writer leaves its workbook at
// $TMPDIR/bench_workbook_65535x14.xls, so that other readers can time the same file.
//
// read_65535x14_beside_xlrd reads that file once in a fresh process of this program and
// once with Python's xlrd (bench/read_workbook.py), in the same run, and reports the time
// and peak memory of each (see README). `bench_workbook --read-once FILE` is that fresh
// process: it reads FILE and prints its time and how much its peak memory grew.

#include "office/xls_reader.h"
#include "office/xls_writer.h"
#include "text/encoding.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int data_rows = 65535;

std::string workbook_path() {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/bench_workbook_65535x14.xls";
}

std::string corner_path() {
    return std::string(STAFF_SOURCE_DIR) + "/tests/office/fixtures/writeexcel_corner.xls";
}

// Row i of the export, as bench/write_workbook.pl makes it too.
sheet_row staff_row(int i) {
    static const std::string departments[] = {"一部"_gbk, "二部"_gbk, "三部"_gbk, "四部"_gbk, "五部"_gbk};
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
            "2024年"_gbk + std::to_string(i % 12 + 1) + "月"_gbk + std::to_string(i % 28 + 1) + "日"_gbk,
            reviewers[i % 3],
            "广东省深圳市南山区"_gbk + n + "号"_gbk,
            i % 2 ? std::string() : "备注"_gbk + n,
            states[i % 3]};
}

sheet_rows staff_rows() {
    sheet_rows rows;
    rows.reserve(data_rows + 1);
    rows.push_back({"编号"_gbk, "昵称"_gbk, "部门"_gbk, "职位"_gbk, "YY号"_gbk, "QQ号"_gbk, "微信号"_gbk, "手机号"_gbk,
                    "在线时间"_gbk, "入会时间"_gbk, "审核人/考核人"_gbk, "地址"_gbk, "备注"_gbk, "状态"_gbk});
    for (int i = 1; i <= data_rows; ++i)
        rows.push_back(staff_row(i));
    return rows;
}

void write_workbook(const sheet_rows& rows) {
    if (auto result = write_xls(workbook_path(), rows); !result)
        throw std::runtime_error(result.error);
}

void write_workbook_once() {
    static const bool written = (write_workbook(staff_rows()), true);
    (void)written;
}

sheet_cells read_workbook(const std::string& path) {
    sheet_cells cells;
    if (auto result = read_xls(path, cells); !result)
        throw std::runtime_error("reading failed: " + result.error);
    return cells;
}

// The peak resident memory of this process (VmHWM): unlike getrusage's, it starts anew
// with the program, whatever the process that started it held.
long peak_kilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long peak = -1;
    char line[256];
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1)
            break;
    if (status)
        std::fclose(status);
    return peak;
}

// A program run to its end: its output.
struct child_run {
    std::string output;
};

child_run run_child(std::vector<std::string> arguments) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    child_run run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed: " + run.output);
    return run;
}

// The figure after `marker` in a program's output.
double figure_after(const std::string& output, const std::string& marker) {
    const auto at = output.find(marker);
    if (at == std::string::npos)
        throw std::runtime_error("no \"" + marker + "\" in: " + output);
    return std::strtod(output.c_str() + at + marker.size(), nullptr);
}

void write_65535x14(benchmark::State& state) {
    const sheet_rows rows = staff_rows();
    for (auto _ : state)
        write_workbook(rows);
}
BENCHMARK(write_65535x14)->Unit(benchmark::kMillisecond);

void read_65535x14(benchmark::State& state) {
    write_workbook_once();
    for (auto _ : state) {
        const sheet_cells cells = read_workbook(workbook_path());
        // Every cell but the empty remarks of odd rows, which the file holds as blank cells.
        if (cells.size() != (data_rows + 1) * 14 - (data_rows + 1) / 2 || cells.last_row() != data_rows + 1)
            throw std::runtime_error("not every cell was read");
        benchmark::DoNotOptimize(cells.size());
    }
}
BENCHMARK(read_65535x14)->Unit(benchmark::kMillisecond);

// Ours and xlrd on the same file, each in a process of its own, so that each peak is the
// reader's alone (with its program's start-up memory: the libraries here, the interpreter
// there).
void read_65535x14_beside_xlrd(benchmark::State& state) {
    write_workbook_once();
    for (auto _ : state) {
        const child_run ours = run_child({"/proc/self/exe", "--read-once", workbook_path()});
        const child_run xlrd =
            run_child({"/usr/bin/python3", std::string(STAFF_SOURCE_DIR) + "/bench/read_workbook.py", workbook_path()});
        const double ours_ms = figure_after(ours.output, "read in ");
        const double ours_peak = figure_after(ours.output, "peak ");
        const double xlrd_ms = figure_after(xlrd.output, "cells in ");
        const double xlrd_peak = figure_after(xlrd.output, "peak ");
        state.counters["ours_ms"] = ours_ms;
        state.counters["ours_peak_MB"] = ours_peak / 1024;
        state.counters["xlrd_ms"] = xlrd_ms;
        state.counters["xlrd_peak_MB"] = xlrd_peak / 1024;
        state.counters["time_ratio"] = ours_ms / xlrd_ms;
        state.counters["memory_ratio"] = ours_peak / xlrd_peak;
    }
}
BENCHMARK(read_65535x14_beside_xlrd)->Iterations(1)->Unit(benchmark::kMillisecond);

// 5.6 KB that declare 65,536 rows of 256 columns and hold one cell.
void read_one_cell_at_iv65536(benchmark::State& state) {
    for (auto _ : state) {
        const sheet_cells cells = read_workbook(corner_path());
        if (cells.size() != 1)
            throw std::runtime_error("one cell expected");
        benchmark::DoNotOptimize(cells.size());
    }
    const child_run once = run_child({"/proc/self/exe", "--read-once", corner_path()});
    state.counters["peak_MB"] = figure_after(once.output, "peak ") / 1024;
    state.counters["peak_growth_MB"] = figure_after(once.output, "grew by ") / 1024;
}
BENCHMARK(read_one_cell_at_iv65536)->Unit(benchmark::kMillisecond);

// The fresh process of the cases above: one read, its time, the process's peak memory and
// how much the read raised it.
int read_once(const std::string& path) {
    const long before = peak_kilobytes();
    const auto start = std::chrono::steady_clock::now();
    const sheet_cells cells = read_workbook(path);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long peak = peak_kilobytes();
    std::printf("%zu cells read in %.1f ms, peak %ld KB (grew by %ld KB)\n", cells.size(), milliseconds, peak,
                peak - before);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--read-once")
        return read_once(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
