// Writing and reading a staff export of 65,535 rows of 14 texts (and the title row),
// the largest list an .xls sheet holds, reading a small workbook that declares the largest
// sheet but holds one cell, at IV65536, and reading sheets of cells that take more room read
// than in the file (blank cells, numbers, Latin-1 labels). The writer leaves its workbook at
// $TMPDIR/bench_workbook_65535x14.xls, so that other readers can time the same file.
//
// read_65535x14_beside_xlrd reads that file once in a fresh process of this program and
// once with Python's xlrd (bench/read_workbook.py), in the same run, and reports the time
// and peak memory of each (see README). `bench_workbook --read-once FILE` is that fresh
// process: it reads FILE and prints its time and how much its peak memory grew.

#include "biff8_cells.h"
#include "office/ole_stream_output.h"
#include "office/xls_reader.h"
#include "office/xls_writer.h"
#include "text/encoding.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// Rows of 256 cells from column a: blanks, or numbers of `rk(row, column)`.
std::string rows_of_blanks(unsigned rows) {
    std::string cells;
    for (unsigned row = 0; row < rows; ++row)
        cells += biff8::row_of_blanks(row);
    return cells;
}
template <typename Rk>
std::string rows_of_numbers(unsigned rows, Rk rk) {
    std::string cells;
    for (unsigned row = 0; row < rows; ++row)
        cells += biff8::row_of_numbers(row, [&](unsigned column) { return rk(row, column); });
    return cells;
}
// LABEL records of `length` 8-bit characters `letter`, 256 to a row.
std::string labels(unsigned count, unsigned length, char letter) {
    std::string cells;
    for (unsigned i = 0; i < count; ++i)
        cells += biff8::label(i / 256, i % 256, length, letter);
    return cells;
}

// Sheets whose cells a file gives in fewer bytes than the reader's entries and texts take
// (about 17 MB each): what the reader's memory must stay within a few times the file for.
enum class dense_sheet { distinct_blanks, long_numbers, digits, latin1_labels };

std::string dense_sheet_path(dense_sheet sheet) {
    static const char* const names[] = {"distinct_blanks", "long_numbers", "digits", "latin1_labels"};
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/bench_workbook_" + names[static_cast<int>(sheet)] +
           ".xls";
}

std::string dense_sheet_stream(dense_sheet sheet) {
    switch (sheet) {
    case dense_sheet::distinct_blanks:  // 32,768 rows of 256 blank cells, 2 bytes each
        return biff8::stream_of_cells(rows_of_blanks(32768));
    case dense_sheet::long_numbers:  // -1.00000496360009E-102 and the like, 6 bytes each
        return biff8::stream_of_cells(rows_of_numbers(11000, [](unsigned row, unsigned column) {
            return (0xAB2BFF2Cu + ((2 * ((row + column) % 4096) + 1) << 2)) | 1u;
        }));
    case dense_sheet::digits:  // 0 to 9, 6 bytes each
        return biff8::stream_of_cells(rows_of_numbers(11000, [](unsigned row, unsigned column) {
            return static_cast<std::uint32_t>((row + column) % 10) << 2 | 2u;
        }));
    case dense_sheet::latin1_labels:  // "¡", which takes 4 bytes in GB18030
        return biff8::stream_of_cells(labels(2000, 8000, '\xA1'));
    }
    return {};
}

void write_dense_sheet_once(dense_sheet sheet) {
    static bool written[4] = {};
    if (written[static_cast<int>(sheet)])
        return;
    const std::string path = dense_sheet_path(sheet);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    ole_stream_output output;
    const std::string stream = dense_sheet_stream(sheet);
    const bool done = output.open(file, path, "Workbook") && output.write(stream) && output.close();
    std::fclose(file);
    if (!done)
        throw std::runtime_error("cannot write " + path);
    written[static_cast<int>(sheet)] = true;
}

// The read once warm, and in a fresh process: its peak, how much the read raised it, and
// that growth for each byte of the file.
void read_dense_sheet(benchmark::State& state, dense_sheet sheet) {
    write_dense_sheet_once(sheet);
    const std::string path = dense_sheet_path(sheet);
    for (auto _ : state) {
        const sheet_cells cells = read_workbook(path);
        benchmark::DoNotOptimize(cells.size());
    }
    const child_run once = run_child({"/proc/self/exe", "--read-once", path});
    const double file_bytes = static_cast<double>(std::filesystem::file_size(path));
    const double growth_kb = figure_after(once.output, "grew by ");
    state.counters["file_MB"] = file_bytes / (1 << 20);
    state.counters["peak_MB"] = figure_after(once.output, "peak ") / 1024;
    state.counters["peak_growth_MB"] = growth_kb / 1024;
    state.counters["growth_per_file_byte"] = growth_kb * 1024 / file_bytes;
}
BENCHMARK_CAPTURE(read_dense_sheet, distinct_blanks, dense_sheet::distinct_blanks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_dense_sheet, long_numbers, dense_sheet::long_numbers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_dense_sheet, digits, dense_sheet::digits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_dense_sheet, latin1_labels, dense_sheet::latin1_labels)->Unit(benchmark::kMillisecond);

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
