// Exporting a list: what the file holds (read back by our reader and by xlrd), and the
// command around it: the file dialog, a cancel, a save that fails.

#include "excel/export_command.h"
#include "excel/list_export.h"
#include "office/xls_reader.h"
#include "text/encoding.h"
#include "ui/message_box.h"

#include "file_dialog_answers.h"
#include "office_test_support.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

const std::vector<std::string> titles = {"编号"_gbk, "昵称"_gbk, "YY号"_gbk, "地址"_gbk};

std::vector<report_column> columns_of(const std::vector<std::string>& names) {
    std::vector<report_column> columns;
    for (const auto& name : names)
        columns.push_back({name, 80});
    return columns;
}

sheet_rows read_back(const std::string& path) {
    sheet_rows rows;
    EXPECT_TRUE(read_xls(path, rows)) << path;
    return padded(rows);
}

TEST(ListExport, TitleRowThenOneSheetRowPerListRowAllText) {
    report_model list(columns_of(titles), true);
    list.append_row({"1", "小明"_gbk, "0123", "广东省深圳市"_gbk});
    list.append_row({"2", "", "0456"});                             // fewer cells than titles
    list.append_row({"3", "多"_gbk, "789", "北京"_gbk, "extra"});   // more cells than titles
    scratch_folder folder;
    const std::string path = folder.file("list.xls");

    ASSERT_TRUE(export_list_to_excel(take_list_snapshot(list, titles), path));

    const sheet_rows expected = {titles,
                                 {"1", "小明"_gbk, "0123", "广东省深圳市"_gbk},
                                 {"2", "", "0456", ""},
                                 {"3", "多"_gbk, "789", "北京"_gbk}};
    EXPECT_EQ(read_back(path), expected);
    const xlrd_sheet sheet = read_with_xlrd(path);
    ASSERT_TRUE(sheet.ok) << sheet.failure;
    EXPECT_EQ(gbk_rows(sheet.values), expected);
    for (std::size_t row = 0; row < sheet.values.size(); ++row)
        for (std::size_t column = 0; column < sheet.values[row].size(); ++column)
            if (!sheet.values[row][column].empty()) {
                EXPECT_EQ(sheet.types[row][column], 1) << row << "," << column;
                EXPECT_EQ(sheet.formats[row][column], "@") << row << "," << column;
            }
}

TEST(ListExport, EmptyListGivesTheTitleRowOnly) {
    report_model list(columns_of(titles), false);
    scratch_folder folder;
    ASSERT_TRUE(export_list_to_excel(take_list_snapshot(list, titles), folder.file("empty.xls")));
    EXPECT_EQ(read_back(folder.file("empty.xls")), sheet_rows{titles});
}

// A grid wider than 26 columns names its columns a to z, then aa, ab, ...
TEST(ListExport, WideGridColumnsBeyondZ) {
    std::vector<std::string> wide;
    report_cells cells;
    for (int i = 1; i <= 36; ++i) {
        wide.push_back("t" + std::to_string(i));
        cells.push_back(std::to_string(i));
    }
    report_model list(columns_of(wide), false);
    list.append_row(cells);
    scratch_folder folder;
    ASSERT_TRUE(export_list_to_excel(take_list_snapshot(list, wide), folder.file("grid.xls")));
    const xlrd_sheet sheet = read_with_xlrd(folder.file("grid.xls"));
    ASSERT_TRUE(sheet.ok) << sheet.failure;
    ASSERT_EQ(sheet.values.at(1).size(), 36u);
    EXPECT_EQ(sheet.values[0][35], "t36");
    EXPECT_EQ(sheet.values[1][26], "27");
}

// The snapshot is what gets written: rows changed after it was taken do not reach the file.
TEST(ListExport, SnapshotIsTakenWhenTheCommandStarts) {
    report_model list(columns_of(titles), false);
    list.append_row({"1", "a", "111", "x"});
    const list_snapshot snapshot = take_list_snapshot(list, titles);
    list.set_rows({{"9", "b", "999", "y"}, {"10", "c", "1000", "z"}});
    scratch_folder folder;
    ASSERT_TRUE(export_list_to_excel(snapshot, folder.file("list.xls")));
    EXPECT_EQ(read_back(folder.file("list.xls")), (sheet_rows{titles, {"1", "a", "111", "x"}}));
}

class ExportCommand : public ::testing::Test {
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
        export_list_command(&owner, dialog, list, titles);
        QTRY_VERIFY_WITH_TIMEOUT(owner.isEnabled(), 10000);
    }

    QWidget owner;
    xls_file_dialog dialog{"通用对话框1", xls_file_dialog::mode::save};
    report_model list{columns_of(titles), true};
    scratch_folder folder;
    std::vector<std::string> messages;
    message_answer answer = message_answer::yes;
};

TEST_F(ExportCommand, AddsTheSuffixRemembersTheFileAndAsksBeforeReplacing) {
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

TEST_F(ExportCommand, CancelWritesNothing) {
    answer_file_dialogs({std::nullopt});
    export_now();
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(dialog.last_file().empty());
}

// Tests may run as root, whom a read-only folder does not stop: the saves here fail in
// ways that hold for root too.
TEST_F(ExportCommand, FailedSaveKeepsTheOldFileAndSaysSo) {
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
