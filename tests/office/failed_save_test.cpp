// Saving goes to a temporary file beside the target, renamed over it only when whole: a
// save that fails anywhere keeps the old file, leaves nothing behind and says why.

#include "office/workbook.h"
#include "office/xls_reader.h"
#include "office/xls_writer.h"

#include "office_test_support.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

const std::string old_content = "the old export";

sheet_rows staff_rows_with_addresses(int count) {
    sheet_rows rows = {{"编号"_gbk, "昵称"_gbk, "地址"_gbk}};
    for (int i = 1; i <= count; ++i)
        rows.push_back({std::to_string(i), "昵称"_gbk + std::to_string(i),
                        "广东省深圳市南山区"_gbk + std::to_string(i) + "号"_gbk});
    return rows;
}

// Runs `save` without the right to write into the folder: as an unprivileged user in a
// child process when the tests run as root (root writes anywhere), else with the folder
// made read-only. Gives what `save` gave, or -1 when it could not run.
int save_without_write_permission(const std::string& folder, const std::function<int()>& save) {
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0555);
        const int outcome = save();
        ::chmod(folder.c_str(), 0755);
        return outcome;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(100);
        ::_exit(save());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? WEXITSTATUS(status) : -1;
}

TEST(FailedSave, MissingFolder) {
    scratch_folder folder;
    const office_result saved = write_xls(folder.file("missing/list.xls"), staff_rows_with_addresses(3));
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error.find("missing"), std::string::npos) << saved.error;
    EXPECT_TRUE(folder.entries().empty());
}

TEST(FailedSave, ReadOnlyFolderKeepsTheOldFile) {
    scratch_folder folder;
    const std::string path = folder.file("list.xls");
    write_file(path, old_content);
    ::chmod(folder.path().c_str(), 0755);
    const int outcome = save_without_write_permission(folder.path(), [&] {
        const office_result result = write_xls(path, staff_rows_with_addresses(3));
        return result ? 0 : result.error.find("Permission denied") != std::string::npos ? 1 : 2;
    });
    EXPECT_EQ(outcome, 1) << "0 saved, 1 failed saying why, 2 failed without the reason";
    EXPECT_EQ(file_content(path), old_content);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"list.xls"});
}

// The disk fills up (here: the file size limit) in the middle of the workbook.
TEST(FailedSave, WriteFailingHalfwayKeepsTheOldFile) {
    scratch_folder folder;
    const std::string path = folder.file("list.xls");
    write_file(path, old_content);
    const sheet_rows rows = staff_rows_with_addresses(5000);

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const office_result saved = write_xls(path, rows);
    ::setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error.find("File too large"), std::string::npos) << saved.error;
    EXPECT_EQ(file_content(path), old_content);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"list.xls"});
    // With room again, the same save goes through.
    EXPECT_TRUE(write_xls(path, rows));
}

TEST(FailedSave, TargetThatIsAFolder) {
    scratch_folder folder;
    ::mkdir(folder.file("list.xls").c_str(), 0755);
    const office_result saved = write_xls(folder.file("list.xls"), staff_rows_with_addresses(3));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error.empty());
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"list.xls"});
}

TEST(FailedSave, MoreThanASheetHoldsTouchesNothing) {
    scratch_folder folder;
    const std::string path = folder.file("list.xls");
    write_file(path, old_content);
    sheet_rows too_many_rows(max_sheet_rows + 1, sheet_row{"x"});
    sheet_rows too_wide = {sheet_row(max_sheet_columns + 1, "x")};
    for (const sheet_rows* rows : {&too_many_rows, &too_wide}) {
        const office_result saved = write_xls(path, *rows);
        EXPECT_FALSE(saved);
        EXPECT_NE(saved.error.find("too many"), std::string::npos) << saved.error;
    }
    EXPECT_EQ(file_content(path), old_content);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"list.xls"});
}

// Exporting twice to one path: the second export replaces the first, and the file keeps
// the permissions it had.
TEST(Save, ReplacesTheOldFileKeepingItsPermissions) {
    scratch_folder folder;
    const std::string path = folder.file("list.xls");
    ASSERT_TRUE(write_xls(path, staff_rows_with_addresses(10)));
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(write_xls(path, staff_rows_with_addresses(2)));
    sheet_rows read;
    ASSERT_TRUE(read_xls(path, read));
    EXPECT_TRUE(read == staff_rows_with_addresses(2));
    struct stat status {};
    ::stat(path.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"list.xls"});
}

TEST(Save, NewFileTakesTheUsualPermissions) {
    scratch_folder folder;
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(write_xls(folder.file("list.xls"), staff_rows_with_addresses(1)));
    ::umask(mask);
    struct stat status {};
    ::stat(folder.file("list.xls").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

}  // namespace
