/*
 * Gives the workbook tests their shared helpers. A scratch folder is made under the temporary
 * directory and wiped afterwards. Outside programs run through fork, execvp and a pipe that
 * collects their standard output. read_with_xlrd parses the xlrd script's line format into an
 * xlrd_sheet. Tables are compared cell by cell, texts convert through text/encoding.h, and whole
 * files are read and written as bytes.
 */
#include "office_test_support.h"

#include "text/encoding.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

scratch_folder::scratch_folder() {
    std::string pattern = (fs::temp_directory_path() / "office_test.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of pattern.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

scratch_folder::~scratch_folder() {
    std::error_code ignored;
    // Owner rights are added back before removal because a test may leave the folder at 0555,
    // where remove_all could not delete its entries. Errors are ignored so the destructor never
    // throws.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> scratch_folder::entries() const {
    std::vector<std::string> names;
    // This overload throws on error. Sorting makes the result comparable with expected vectors
    // whatever order the directory lists.
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

command_result run_command(const std::vector<std::string>& arguments) {
    // Made before the fork: the child of a process with threads may only make system calls
    // until it execs (another thread may have held the allocator's lock at the fork).
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipe_ends[2];
    // Without a pipe the default result is returned, with exit_code -1 and no output.
    if (::pipe(pipe_ends) != 0)
        return {};
    const pid_t child = ::fork();
    // The child's standard output goes to the pipe; standard error stays shared. An exec failure
    // exits 127, which the caller sees as the exit code.
    if (child == 0) {
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    command_result result;
    char buffer[65536];
    // Reading ends at EOF, which comes only after the parent has closed its own write end. Reading
    // everything before waitpid keeps a child whose output is larger than the pipe's buffer from
    // blocking.
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    int status = 0;
    // If fork failed (-1) or the child died by a signal, exit_code stays -1.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    return result;
}

std::string office_test_file(const std::string& name) {
    return std::string(STAFF_SOURCE_DIR) + "/tests/office/" + name;
}

std::string office_fixture(const std::string& name) {
    return office_test_file("fixtures/" + name);
}

namespace {

// Two hex digits make one byte, so "4142" gives "AB". An odd last digit is dropped, and a non-hex
// pair makes stoi throw.
std::string unhex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace

xlrd_sheet read_with_xlrd(const std::string& path, bool as_texts) {
    xlrd_sheet sheet;
    std::vector<std::string> command = {"/usr/bin/python3", office_test_file("read_with_xlrd.py")};
    if (as_texts)
        command.push_back("--texts");
    command.push_back(path);
    const command_result run = run_command(command);
    if (run.exit_code != 0) {
        sheet.failure = "xlrd failed (exit " + std::to_string(run.exit_code) + ")";
        return sheet;
    }
    // The output starts with "sheets rows columns". One line follows per row, with tokens
    // "type:hexvalue:hexformat", then an optional line "widths col=width ...".
    std::istringstream lines(run.output);
    int rows = 0, columns = 0;
    lines >> sheet.sheets >> rows >> columns;
    std::string line;
    // Consumes the rest of the first line left by >>.
    std::getline(lines, line);
    for (int r = 0; r < rows && std::getline(lines, line); ++r) {
        std::istringstream tokens(line);
        std::vector<std::string> values, formats;
        std::vector<int> types;
        for (std::string token; tokens >> token;) {
            const auto first = token.find(':');
            // With "1:4142:" the type is 1, the value "AB" and the format "".
            const auto second = token.find(':', first + 1);
            types.push_back(std::stoi(token.substr(0, first)));
            values.push_back(unhex(token.substr(first + 1, second - first - 1)));
            formats.push_back(unhex(token.substr(second + 1)));
        }
        sheet.values.push_back(values);
        sheet.formats.push_back(formats);
        sheet.types.push_back(types);
    }
    // rfind at position 0 tests for the prefix; substr(6) skips the word "widths".
    if (std::getline(lines, line) && line.rfind("widths", 0) == 0) {
        std::istringstream tokens(line.substr(6));
        for (std::string token; tokens >> token;) {
            const auto equals = token.find('=');
            sheet.widths.emplace_back(std::stoi(token.substr(0, equals)), std::stoi(token.substr(equals + 1)));
        }
    }
    // The sheet is ok only when as many row lines were read as the header declared.
    sheet.ok = static_cast<int>(sheet.values.size()) == rows;
    if (!sheet.ok)
        sheet.failure = "xlrd output cut short";
    return sheet;
}

// Row counts are checked first, then each row's length, then the cells in order. Rows and columns
// are reported from 1, and cells are cut to 80 bytes.
std::string first_difference(const utf8_table& got, const utf8_table& expected) {
    if (got.size() != expected.size())
        return "rows: " + std::to_string(got.size()) + " instead of " + std::to_string(expected.size());
    for (std::size_t r = 0; r < got.size(); ++r) {
        if (got[r].size() != expected[r].size())
            return "row " + std::to_string(r + 1) + " has " + std::to_string(got[r].size()) + " cells instead of " +
                   std::to_string(expected[r].size());
        for (std::size_t c = 0; c < got[r].size(); ++c)
            if (got[r][c] != expected[r][c])
                return "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": \"" +
                       got[r][c].substr(0, 80) + "\" instead of \"" + expected[r][c].substr(0, 80) + "\"";
    }
    return "";
}

// The programs' own conversions: their texts keep GBK's bytes (the euro sign's single byte
// too) and GB18030's for every other character.
std::string gb18030_of_utf8(std::string_view utf8) {
    return utf8_to_gbk(utf8);
}

std::string gb18030_of_utf16(std::u16string_view utf16) {
    return wide_to_multibyte(utf16, code_page_gbk);
}

std::string utf8_of_gb18030(std::string_view gb18030) {
    return gbk_to_utf8(gb18030);
}

std::vector<std::vector<std::string>> utf8_rows(const sheet_rows& rows) {
    std::vector<std::vector<std::string>> converted;
    for (const auto& row : rows) {
        converted.emplace_back();
        for (const auto& cell : row)
            converted.back().push_back(utf8_of_gb18030(cell));
    }
    return converted;
}

sheet_rows gbk_rows(const std::vector<std::vector<std::string>>& utf8) {
    sheet_rows converted;
    for (const auto& row : utf8) {
        converted.emplace_back();
        for (const auto& cell : row)
            converted.back().push_back(gb18030_of_utf8(cell));
    }
    return converted;
}

sheet_rows padded(sheet_rows rows) {
    // Only trailing empty rows go, so {{a},{},{b,c},{}} becomes {{a,""},{"",""},{b,c}}.
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.size());
    for (auto& row : rows)
        row.resize(width);
    return rows;
}

std::string file_content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives "".
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& content) {
    // Creates or truncates the file, and a failed open is not reported.
    std::ofstream(path, std::ios::binary) << content;
}
