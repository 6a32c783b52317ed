// connection.ini and data.ini that are there but cannot be read as settings: a folder, a
// pipe, a read error, a file nobody may read, a file of hundreds of megabytes. None of them
// may end the program or hold it: connection.ini fails the connection with its reason, and
// data.ini reads as empty and is never overwritten.

#include "db/connection.h"
#include "db/connection_settings.h"
#include "settings/ini_file.h"
#include "settings/settings_file_read.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string good_settings = "[mysql]\r\npassword=s3cret\r\nport=10300\r\n[user]\r\nuser=alice\r\n";

class temporary_folder {
public:
    temporary_folder() {
        std::string pattern = (fs::temp_directory_path() / "odd_settings_XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~temporary_folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What stands at the path, so that a refused write can be seen to have changed nothing.
std::string what_is_at(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return "nothing";
    return std::to_string(status.st_mode) + " " + std::to_string(status.st_size);
}

struct odd_file {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* reason;  // part of the reason given
};

TEST(unreadable_settings, connection_ini_fails_the_connection_and_data_ini_reads_empty) {
    const std::vector<odd_file> cases = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "folder"},
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a plain file"},
        {"a read error", [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); }, "Input/output error"},
        {"600 MB",
         [](const std::string& p) {
             write_file(p, good_settings);
             fs::resize_file(p, 600u << 20);  // sparse: nothing is written
         },
         "larger than 1048576 bytes"},
        {"one byte over 1 MiB",
         [](const std::string& p) {
             write_file(p, good_settings + std::string(max_settings_file_bytes + 1 - good_settings.size(), ' '));
         },
         "larger than"},
    };
    for (const odd_file& c : cases) {
        SCOPED_TRACE(c.what);
        temporary_folder folder;
        const std::string path = folder.file("connection.ini");
        c.make(path);
        const std::string before = what_is_at(path);

        const connection_settings settings = load_connection_settings(path);
        EXPECT_NE(settings.problem.find(c.reason), std::string::npos) << settings.problem;
        EXPECT_NE(settings.problem.find("connection.ini"), std::string::npos) << settings.problem;
        EXPECT_TRUE(settings.password.empty());
        set_active_connection_settings(settings);
        testing::internal::CaptureStderr();
        EXPECT_EQ(connect_database(), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("database connection failed: connection.ini"), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;

        // The same file as data.ini: empty values, and a write that keeps it as it was.
        testing::internal::CaptureStderr();
        EXPECT_EQ(read_profile_string(path, "user", "user"), "");
        EXPECT_FALSE(write_profile_string(path, "user", "user", "bob"));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.reason), std::string::npos);
        EXPECT_EQ(what_is_at(path), before);
    }
    set_active_connection_settings({});
}

TEST(unreadable_settings, a_file_of_exactly_the_limit_is_read) {
    temporary_folder folder;
    const std::string path = folder.file("connection.ini");
    write_file(path, good_settings + std::string(max_settings_file_bytes - good_settings.size(), ' '));
    const connection_settings settings = load_connection_settings(path);
    EXPECT_EQ(settings.problem, "");
    EXPECT_EQ(settings.password, "s3cret");
    EXPECT_EQ(settings.port, 10300u);
    EXPECT_EQ(read_profile_string(path, "user", "user"), "alice");
}

// Root reads any file, so the check runs as the user nobody, in a process of its own.
TEST(unreadable_settings, a_file_nobody_may_read_is_refused_with_its_reason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                std::exit(2);
            bool right = false;
            {
                temporary_folder folder;
                const std::string path = folder.file("connection.ini");
                write_file(path, good_settings);
                ::chmod(path.c_str(), 0);
                const connection_settings settings = load_connection_settings(path);
                right = settings.problem.find("Permission denied") != std::string::npos && settings.password.empty() &&
                        read_profile_string(path, "user", "user").empty() &&
                        !write_profile_string(path, "user", "user", "bob");
            }
            std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Permission denied");
}

}  // namespace
