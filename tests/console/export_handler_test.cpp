// The export handler around a list's export: the file dialog, a cancel, a save that
// fails.

#include "excel/export_handler.h"
#include "text/encoding.h"
#include "ui/message_box.h"

#include "file_dialog_answers.h"
#include "list_export_support.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class ExportHandler : public ::testing::Test {
protected:
    void SetUp() override {
        set_message_box_hook([this](const message_request& request) {
            messages.push_back(gbk_to_utf8(request.text));
            return answer;
        });
        list.append_row({"1", "小明"_gbk, "0123", "地址"_gbk});
    }
    void TearDown() override {
        set_message_box_hook({});
        EXPECT_EQ(unused_file_dialog_answers(), 0u);
        clear_file_dialog_answers();
    }
    // The file is written off the GUI thread while the owner is held busy: the command has
    // ended once the owner takes input again.
    void export_now() {
        handle_list_export(&owner, dialog, list, export_titles);
        QTRY_VERIFY_WITH_TIMEOUT(owner.isEnabled(), 10000);
    }

    QWidget owner;
    xls_file_dialog dialog{"通用对话框1", xls_file_dialog::mode::save};
    report_model list{columns_of(export_titles), true};
    scratch_folder folder;
    std::vector<std::string> messages;
    message_answer answer = message_answer::yes;
};

TEST_F(ExportHandler, AddsTheSuffixRemembersTheFileAndAsksBeforeReplacing) {
    answer_file_dialogs({folder.file("staff")});
    export_now();
    const std::string path = folder.file("staff.xls");
    EXPECT_EQ(read_back(path).size(), 2u);
    EXPECT_EQ(dialog.last_file(), path);
    EXPECT_TRUE(messages.empty());

    // Again to the same file, now with two rows: asked, replaced.
    list.append_row({"2", "b", "22", "c"});
    answer_file_dialogs({path});
    export_now();
    EXPECT_EQ(messages, std::vector<std::string>{"staff.xls已存在，是否替换？"});
    EXPECT_EQ(read_back(path).size(), 3u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"staff.xls"});

    // Refusing the replacement goes back to the dialog; cancelling it writes nothing.
    messages.clear();
    answer = message_answer::no;
    list.set_rows({});
    answer_file_dialogs({path, std::nullopt});
    export_now();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(read_back(path).size(), 3u);
}

TEST_F(ExportHandler, CancelWritesNothing) {
    answer_file_dialogs({std::nullopt});
    export_now();
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(dialog.last_file().empty());
}

// Tests may run as root, whom a read-only folder does not stop: the saves here fail in
// ways that hold for root too.
TEST_F(ExportHandler, FailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string path = folder.file("list.xls");
    write_file(path, "the old export");
    for (int i = 0; i < 3000; ++i)
        list.append_row({std::to_string(i), "广东省深圳市南山区"_gbk + std::to_string(i)});

    // The disk fills up halfway (here: the file size limit).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = 16 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    answer_file_dialogs({path});
    export_now();
    ::setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_EQ(messages, (std::vector<std::string>{"list.xls已存在，是否替换？", "导出失败"}));
    EXPECT_EQ(file_content(path), "the old export");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"list.xls"});

    // A folder that is a file.
    messages.clear();
    answer_file_dialogs({folder.file("list.xls/inside.xls")});
    export_now();
    EXPECT_EQ(messages, std::vector<std::string>{"导出失败"});
    EXPECT_EQ(file_content(path), "the old export");
}

}  // namespace
