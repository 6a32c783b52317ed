/*
 * Builds a private /tmp folder holding a copy of the dummy program under the given name, made
 * executable, and lets tests list, read, check and run its files. The destructor gives the owner
 * full rights on the folder again before removing it, so a test that took them away still gets its
 * folder cleaned up.
 */
#include "update_sandbox.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string dummy_program_bytes() {
    // Read on the first call and kept in a static; an unreadable file gives an empty string,
    // because read_file does not check the stream.
    static const std::string bytes = read_file(UPDATE_DUMMY_PATH);
    return bytes;
}

update_sandbox::update_sandbox(const std::string& program_name) : program_name_(program_name) {
    char pattern[] = "/tmp/update-test.XXXXXX";
    // Throws rather than leaving folder_ empty, since every path the class hands out is built from
    // it.
    if (!::mkdtemp(pattern))
        throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    fs::copy_file(UPDATE_DUMMY_PATH, executable_path());
    fs::permissions(executable_path(), fs::perms(0755));
}

update_sandbox::~update_sandbox() {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms(0700), ignored);
    fs::remove_all(folder_, ignored);
}

std::vector<std::string> update_sandbox::files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no set order; sorting makes the list comparable with a fixed
    // expected vector.
    std::sort(names.begin(), names.end());
    return names;
}

std::string update_sandbox::read(const std::string& name) const {
    return read_file(path(name));
}

bool update_sandbox::is_executable(const std::string& name) const {
    struct stat status {};
    // A regular file with the owner's execute bit set; a missing file fails the stat and gives
    // false.
    return ::stat(path(name).c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR) != 0;
}

std::string update_sandbox::run(const std::string& name) const {
    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = path(name);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawn, not posix_spawnp: the exact path is run with no PATH search and no shell, and
    // the child's standard output is the pipe.
    int failed = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; !failed && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (failed || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return output;
}
