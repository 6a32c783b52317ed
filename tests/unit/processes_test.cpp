// Finding and ending a program by its executable's name, tried on a program the test starts
// itself under a name that no other process has.

#include "platform/processes.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string in_case(std::string text, int (*change)(int)) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [change](unsigned char c) { return static_cast<char>(change(c)); });
    return text;
}

// A copy of `sleep` under a name of mixed case, longer than the 15 bytes the system keeps
// as a process's own name, running until it is ended.
class probe_program {
public:
    probe_program() {
        folder_ = fs::temp_directory_path() / ("processes_test_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        name_ = "Staff_Probe_Child_" + std::to_string(getpid());
        path_ = (folder_ / name_).string();
        fs::copy_file(fs::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep", path_,
                      fs::copy_options::overwrite_existing);
        std::string seconds = "600";
        char* argv[] = {name_.data(), seconds.data(), nullptr};
        if (posix_spawn(&id_, path_.c_str(), nullptr, nullptr, argv, environ) != 0)
            id_ = 0;
    }
    ~probe_program() {
        if (id_ > 0) {
            kill(id_, SIGKILL);
            end_signal();
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    pid_t id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

    // Waits for the program to end; the signal that ended it, 0 when it ended by itself.
    int end_signal() {
        int status = 0;
        if (waitpid(id_, &status, 0) != id_)
            return -1;
        id_ = 0;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

private:
    fs::path folder_;
    std::string name_;
    std::string path_;
    pid_t id_ = 0;
};

TEST(Processes, AProgramIsFoundAndEndedByItsExecutablesName) {
    probe_program probe;
    ASSERT_GT(probe.id(), 0);
    const std::string lower = in_case(probe.name(), ::tolower);
    const std::string upper = in_case(probe.name(), ::toupper);

    const struct {
        std::string name;
        bool exact_case;
        pid_t found;
    } searches[] = {
        {probe.name(), true, probe.id()},
        {lower, false, probe.id()},
        {upper, false, probe.id()},
        {lower, true, 0},
        {probe.name().substr(0, 15), false, 0},  // the system's short name is not the executable's
        {probe.path(), false, 0},                // the file name, not the path
        {probe.name() + "x", false, 0},
        {"", false, 0},
    };
    for (const auto& search : searches)
        EXPECT_EQ(find_process_by_name(search.name, search.exact_case), search.found) << search.name;

    // Its file removed while it runs (as a self-update replaces the running program): still
    // known by that name.
    fs::remove(probe.path());
    EXPECT_EQ(find_process_by_name(probe.name(), true), probe.id());

    EXPECT_TRUE(terminate_process_by_name(upper));
    EXPECT_EQ(probe.end_signal(), SIGKILL);
    EXPECT_EQ(find_process_by_name(probe.name(), false), 0);
    EXPECT_FALSE(terminate_process_by_name(probe.name()));
}

// Without a name the caller ends itself, with code 0, though the test program that started
// it (the same executable) goes on running.
TEST(ProcessesDeathTest, WithoutANameTheCallerEndsItself) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(terminate_process_by_name(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
