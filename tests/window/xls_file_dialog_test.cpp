// The workbook file dialog: the name a save gets, and what the dialog offers next time.

#include "ui/xls_file_dialog.h"

#include "file_dialog_answers.h"

#include <QWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(XlsFileDialog, ASaveNameGetsTheSuffixUnlessItHasIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/list", "/tmp/list.xls"},         {"/tmp/list.xls", "/tmp/list.xls"},
        {"/tmp/LIST.XLS", "/tmp/LIST.XLS"},     {"/tmp/list.xlsx", "/tmp/list.xlsx.xls"},
        {"/tmp/人事.txt", "/tmp/人事.txt.xls"}, {"/tmp/a.xls.bak", "/tmp/a.xls.bak.xls"},
    };
    for (const auto& [typed, saved] : cases)
        EXPECT_EQ(with_xls_suffix(typed), saved) << typed;
}

TEST(XlsFileDialog, OpenKeepsTheNameAndOffersItNextTime) {
    QWidget owner;
    xls_file_dialog dialog("通用对话框2", xls_file_dialog::mode::open);
    const std::string path = std::string(STAFF_SOURCE_DIR) + "/tests/office/read_with_xlrd.py";
    answer_file_dialogs({path, std::nullopt});
    EXPECT_EQ(dialog.ask(&owner), path);
    EXPECT_EQ(dialog.ask(&owner), std::nullopt);
    ASSERT_EQ(answered_file_dialogs().size(), 2u);
    EXPECT_EQ(answered_file_dialogs()[0].name, "通用对话框2");
    EXPECT_FALSE(answered_file_dialogs()[0].saves);
    EXPECT_EQ(answered_file_dialogs()[1].offered_file, path);
    EXPECT_EQ(dialog.last_file(), path);  // a cancel forgets nothing
    clear_file_dialog_answers();
}

}  // namespace

namespace {

// A test that opens a dialog it gave no answer for fails at once rather than hanging.
std::optional<std::string> unexpected_dialog_choice() {
    QWidget owner;
    xls_file_dialog dialog("通用对话框1", xls_file_dialog::mode::save);
    return dialog.ask(&owner);
}

TEST(XlsFileDialog, ADialogWithoutAnAnswerIsCancelledAndFailsTheTest) {
    static std::optional<std::string> chosen = std::string("unchanged");
    EXPECT_NONFATAL_FAILURE(chosen = unexpected_dialog_choice(), "no answer waiting: 通用对话框1");
    EXPECT_EQ(chosen, std::nullopt);
    clear_file_dialog_answers();
}

}  // namespace
