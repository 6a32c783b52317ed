// The workbook items of the lists' menus, through the main window against the real
// database, with the file dialogs answered as a user would: each list's export read back
// by our reader and by xlrd, and the staff import (round trip, the reading rules, the
// counts it reports, a cancel, a file that is not a workbook).

#include "staff_window_fixture.h"

#include "db/connection.h"
#include "office/xls_reader.h"
#include "office/xls_writer.h"

#include "crafted_workbook.h"
#include "file_dialog_answers.h"
#include "log_capture.h"
#include "office_test_support.h"
#include "tcp_fault_proxy.h"

#include <QHeaderView>
#include <QPushButton>

#include <sys/stat.h>

namespace {

const std::vector<std::string> staff_titles_utf8 = {"编号",          "昵称",   "部门",   "职位",     "YY号",
                                                    "QQ号",          "微信号", "手机号", "在线时间", "入会时间",
                                                    "审核人/考核人", "地址",   "备注",   "状态"};
const std::vector<std::string> attendance_titles_utf8 = {
    "编号", "昵称", "部门", "职位", "YY号", "在线时间", "是否出勤", "值班日期", "值班时间", "备注", "消息留言", "状态"};

class excel_window_test : public staff_window_fixture {
protected:
    void TearDown() override {
        EXPECT_EQ(unused_file_dialog_answers(), 0u);
        clear_file_dialog_answers();
        staff_window_fixture::TearDown();  // every worker has ended: nothing uses it any more
        db_close(through_line);
    }

    // The window's connection goes through `line`; a statement waits two seconds at most.
    void connect_through(const tcp_fault_proxy& line) {
        const connection_settings& s = db().settings();
        through_line = db_open(s.host, s.user, s.password, s.database, line.port(), 2);
        ASSERT_NE(through_line, nullptr);
        connection = through_line;
    }

    // The list's rows as a sheet: its titles first, one cell per title.
    static sheet_rows as_sheet(const report_list& l) {
        sheet_rows rows = {l.rows().titles()};
        for (std::size_t i = 0; i < l.rows().row_count(); ++i) {
            sheet_row cells = l.rows().row(i);
            cells.resize(rows.front().size());
            rows.push_back(cells);
        }
        return rows;
    }

    // Every record of the own table, all 13 columns joined, in YY and column order.
    std::vector<std::string> all_records() const {
        return db().column("SELECT CONCAT_WS('|', `昵称`, `部门`, `职位`, `YY号`, `QQ号`, `微信号`, `手机号码`, "
                           "`在线时间`, `入会时间`, `审核人`, `地址`, `备注`, `状态`) FROM `" +
                           own_table + "` ORDER BY `YY号`, `昵称`, `备注`");
    }

    // Chooses "导入人事excel" answering its dialog, then waits for the store's message.
    void import_file(const file_dialog_answer& path, bool expect_message = true) {
        shown.clear();
        answer_file_dialogs({path});
        choose(staff(), -1, "导入人事excel");
        if (expect_message)
            QTRY_COMPARE_WITH_TIMEOUT(shown.size(), std::size_t(1), 20000);
        wait_for_refreshes();
    }

    static sheet_rows staff_sheet(std::vector<sheet_row> rows) {
        sheet_rows sheet = {gbk_rows({staff_titles_utf8}).front()};
        for (auto& row : gbk_rows(rows)) {
            row.resize(14);
            sheet.push_back(row);
        }
        return sheet;
    }

    scratch_folder folder;
    db_connection* through_line = nullptr;
};

TEST_F(excel_window_test, EachListIsExportedFromItsMenuWithItsTitles) {
    add_member({"0123", "小明"});
    add_member({"2002", "O'Brien \\ 王", "在线", "备注'"});
    add_member({"3003", "离开的人", "离职", "走了"});
    add_attendance("0123", utf8_to_gbk("2024年2月3日"), own_table);
    open_window();

    // Before the first refresh the lists are empty: the title row alone.
    answer_file_dialogs({folder.file("empty")});
    choose(staff(), -1, "导出人事excel");
    sheet_rows empty;
    ASSERT_TRUE(read_xls(folder.file("empty.xls"), empty));
    EXPECT_EQ(utf8_rows(padded(empty)), std::vector<std::vector<std::string>>{staff_titles_utf8});

    refresh();
    struct list_case {
        const char* list;
        const char* item;
        const char* dialog;
        std::vector<std::string> titles;
        std::size_t rows;
        int clicked_row;  // the resigned menu opens on a row only
    };
    const list_case cases[] = {
        {"超级列表框1", "导出人事excel", "通用对话框1", staff_titles_utf8, 2, -1},
        {"超级列表框2", "导出考勤excel", "通用对话框4", attendance_titles_utf8, 1, -1},
        {"超级列表框3", "导出离职人员excel", "通用对话框5", staff_titles_utf8, 1, 0},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.item);
        const std::string path = folder.file(std::string(c.dialog) + ".xls");
        answer_file_dialogs({path});
        choose(list(c.list), c.clicked_row, c.item);
        EXPECT_EQ(answered_file_dialogs().back().name, c.dialog);

        const sheet_rows expected = as_sheet(list(c.list));
        ASSERT_EQ(expected.size(), c.rows + 1);
        EXPECT_EQ(utf8_rows(expected).front(), c.titles);
        sheet_rows ours;
        ASSERT_TRUE(read_xls(path, ours));
        EXPECT_EQ(padded(ours), expected);
        const xlrd_sheet theirs = read_with_xlrd(path);
        ASSERT_TRUE(theirs.ok) << theirs.failure;
        EXPECT_EQ(padded(gbk_rows(theirs.values)), expected);
        for (std::size_t r = 0; r < theirs.types.size(); ++r)
            for (std::size_t i = 0; i < theirs.types[r].size(); ++i)
                if (!theirs.values[r][i].empty()) {
                    EXPECT_EQ(theirs.formats[r][i], "@") << r << "," << i;
                }
    }
    // The leading zero and the Chinese text, as the list shows them.
    const xlrd_sheet staff = read_with_xlrd(folder.file("通用对话框1.xls"));
    ASSERT_GE(staff.values.size(), 3u);
    EXPECT_EQ(staff.values[1][4], "0123");
    EXPECT_EQ(staff.values[1][1], "小明");
    EXPECT_EQ(staff.values[2][1], "O'Brien \\ 王");
    EXPECT_TRUE(shown.empty());
}

// The export and the import return as soon as the file is chosen: the file is written, or
// read, off the GUI thread while the window is busy (disabled, a wait cursor: no second
// command can start from it), and the window takes input again once the work is done.
TEST_F(excel_window_test, ExportAndImportHoldTheWindowBusyUntilTheirFileWorkEnds) {
    add_member({"0123", "小明"});
    open_window();
    refresh();
    answer_file_dialogs({folder.file("staff.xls")});
    choose(staff(), -1, "导出人事excel", false);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    wait_for_command_end();
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"staff.xls"});
    EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);

    shown.clear();
    answer_file_dialogs({folder.file("staff.xls")});
    choose(staff(), -1, "导入人事excel", false);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(staff().rows().row_count(), 0u) << "the rows come once the workbook is read";
    wait_for_command_end();
    EXPECT_EQ(column(staff(), yy_column), std::vector<std::string>{"0123"});
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), std::size_t(1), 20000);
    EXPECT_EQ(shown, std::vector<std::string>{"导入成功，共1条|信息："});
    wait_for_refreshes();
}

// Closing the console while an import stores its members: the question says so, and the
// close stops the import at the end of a batch, the log saying how many were stored.
TEST_F(excel_window_test, TheExitQuestionTellsOfARunningImportWhichStopsAtABatchEnd) {
    std::vector<sheet_row> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back({std::to_string(i + 1), "成员", "", "", std::to_string(500000 + i), "", "", "", "", "", "", "",
                        "", "在线"});
    ASSERT_TRUE(write_xls(folder.file("many.xls"), staff_sheet(rows)));
    tcp_fault_proxy line(db().settings().port);
    connect_through(line);
    open_window();
    line.stall_after_statement("COMMIT");  // the first batch is stored, then the line waits
    answer_file_dialogs({folder.file("many.xls")});
    choose(staff(), -1, "导入人事excel");
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.stalled(); }, 20000));

    log_capture log;
    std::vector<std::string> asked;
    set_message_box_hook([&](const message_request& r) {
        asked.push_back(gbk_to_utf8(r.text) + "|" + gbk_to_utf8(r.title));
        return message_answer::yes;
    });
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromUtf8("超级按钮3")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ended_with, std::optional<int>(0), 20000);
    line.set_stalled(false);

    EXPECT_EQ(asked, std::vector<std::string>{"正在导入人事excel，退出将停止导入！您确定要退出吗？|软件关闭提示"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM `" + own_table + "`"), "1000");
    const std::vector<std::string> said = log.texts("staff.console");
    EXPECT_NE(std::find(said.begin(), said.end(),
                        "import stopped as the program ends: 1000 of 3000 members stored, 2000 not"),
              said.end())
        << log.all();
}

TEST_F(excel_window_test, EachDialogRemembersItsOwnFile) {
    add_member({"3003", "离开的人", "离职"});
    open_window();
    refresh();
    answer_file_dialogs({folder.file("staff.xls"), folder.file("attendance.xls")});
    choose(staff(), -1, "导出人事excel");
    choose(list("超级列表框2"), -1, "导出考勤excel");
    answer_file_dialogs({std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    choose(list("超级列表框2"), -1, "导出考勤excel");
    choose(staff(), -1, "导出人事excel");
    choose(resigned(), 0, "导出离职人员excel");
    choose(staff(), -1, "导入人事excel");

    const auto& dialogs = answered_file_dialogs();
    ASSERT_EQ(dialogs.size(), 6u);
    EXPECT_EQ(dialogs[2].offered_file, folder.file("attendance.xls"));
    EXPECT_EQ(dialogs[3].offered_file, folder.file("staff.xls"));
    // The other two never accepted a file: they offer none of the others'.
    for (std::size_t i : {4u, 5u})
        EXPECT_EQ(dialogs[i].offered_file.find(".xls"), std::string::npos) << dialogs[i].offered_file;
    EXPECT_EQ(dialogs[5].name, "通用对话框2");
    for (const auto& dialog : dialogs) {
        EXPECT_EQ(dialog.filters, std::vector<std::string>{"工作表（*.xls） (*.xls)"});
        EXPECT_EQ(dialog.saves, dialog.name != "通用对话框2") << dialog.name;
    }
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"attendance.xls", "staff.xls"}));
}

// An export of the staff list, imported unchanged, gives back every record: the member
// changed meanwhile gets the exported values again, the one removed meanwhile comes back.
TEST_F(excel_window_test, ImportingAnExportRoundTripsEveryRecord) {
    add_member({"0123", "小明", "在线", "备注一"});
    add_member({"2002", "O'Brien \\ 王", "离线", "备注'二", "09:00-10:00", "2022年1月2日", "0777", "北京"});
    add_member({"3003", "离开的人", "离职"});
    // Characters GBK lacks, and GBK's one single-byte character, go out and come back whole.
    add_member({"4004", "表情😀𠀀尾", "在线", "€ Ñ™", "", "", "", "서울 강남"});
    const std::vector<std::string> before = all_records();
    open_window();
    refresh();
    answer_file_dialogs({folder.file("staff.xls")});
    choose(staff(), -1, "导出人事excel");

    db().execute("UPDATE `" + own_table + "` SET `昵称`='改了', `地址`='别处' WHERE `YY号`='0123'");
    db().execute("DELETE FROM `" + own_table + "` WHERE `YY号`='2002'");
    import_file(folder.file("staff.xls"));

    EXPECT_EQ(shown, std::vector<std::string>{"导入成功，共3条|信息："});
    EXPECT_EQ(all_records(), before);
    // The list shows the workbook's rows under the titles, every column 80 pixels wide,
    // the address too.
    sheet_rows file;
    ASSERT_TRUE(read_xls(folder.file("staff.xls"), file));
    EXPECT_EQ(as_sheet(staff()), padded(file));
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(staff().header()->sectionSize(i), 80) << i;
}

TEST_F(excel_window_test, ImportReplacesASingleRecordAddsBesideSeveralAndStopsAtABlankRow) {
    add_member({"5001", "旧的", "在线", "旧备注"});
    add_member({"5002", "两条一", "在线"});
    add_member({"5002", "两条二", "离线"});
    //                   编号  昵称   部门   职位   YY号   QQ号  微信号 手机号 在线   入会   审核人 地址   备注  状态
    const sheet_rows sheet = staff_sheet({
        {"1", "新的", "部", "职", "5001", "1", "w", "139", "8-9", "2024年1月1日", "审", "地", "新备注", "在线"},
        {"2", "第三", "部", "职", "5002", "2", "w", "139", "8-9", "2024年1月1日", "审", "地", "", "离线"},
        // A blank first cell: its cells from the first non-blank one on go over the row above.
        {"", "", "", "", "", "", "", "", "", "", "", "", "续写的备注", "在线"},
        {"　", " ", "", "", "", "", "", "", "", "", "", "", "", " "},  // blank: the reading stops
        {"4", "不会导入", "部", "职", "5004", "", "", "", "", "", "", "", "", "在线"},
    });
    ASSERT_TRUE(write_xls(folder.file("import.xls"), sheet));
    open_window();
    import_file(folder.file("import.xls"));

    EXPECT_EQ(shown, std::vector<std::string>{"导入成功，共2条|信息："});
    EXPECT_EQ(stored("昵称", "5001"), std::vector<std::string>{"新的"});
    EXPECT_EQ(stored("备注", "5001"), std::vector<std::string>{"新备注"});
    EXPECT_EQ(stored("昵称", "5002"), (std::vector<std::string>{"两条一", "两条二", "第三"}));
    EXPECT_EQ(db().scalar("SELECT CONCAT(`备注`, '|', `状态`) FROM `" + own_table + "` WHERE `昵称`='第三'"),
              "续写的备注|在线");
    EXPECT_TRUE(stored("昵称", "5004").empty());
    EXPECT_EQ(staff().rows().row_count(), 2u);
}

// A member whose row cannot be stored (an address longer than the column) keeps the record
// it had: its delete and insert are one transaction. The others are stored, and the count
// of both is told.
TEST_F(excel_window_test, AFailedMemberKeepsItsRecordAndIsCounted) {
    add_member({"6002", "原来的", "在线"});
    const std::string too_long(300, 'x');
    ASSERT_TRUE(write_xls(folder.file("import.xls"),
                          staff_sheet({{"1", "甲", "", "", "6001", "", "", "", "", "", "", "", "", "在线"},
                                       {"2", "乙", "", "", "6002", "", "", "", "", "", "", too_long, "", "在线"},
                                       {"3", "丙", "", "", "6003", "", "", "", "", "", "", "", "", "在线"}})));
    open_window();
    import_file(folder.file("import.xls"));

    EXPECT_EQ(shown, std::vector<std::string>{"导入失败1条，成功2条|信息："});
    EXPECT_EQ(stored("昵称", "6001"), std::vector<std::string>{"甲"});
    EXPECT_EQ(stored("昵称", "6002"), std::vector<std::string>{"原来的"});
    EXPECT_EQ(stored("昵称", "6003"), std::vector<std::string>{"丙"});
}

// The store writes the rows read from the workbook, whatever happens to the list meanwhile.
TEST_F(excel_window_test, AReloadDuringTheStoreChangesNothingItWrites) {
    add_member({"7001", "库里的", "在线"});
    ASSERT_TRUE(write_xls(folder.file("import.xls"),
                          staff_sheet({{"1", "表里的", "", "", "7002", "", "", "", "", "", "", "", "", "在线"}})));
    open_window();
    refresh();
    {
        // The store waits for the connection while the list is reloaded and changed.
        auto held = db_lock(connection);
        answer_file_dialogs({folder.file("import.xls")});
        choose(staff(), -1, "导入人事excel");
        window->refresh_now();
        staff().rows().set_rows({{"1", "别的", "", "", "7003"}});
    }
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), std::size_t(1), 20000);
    wait_for_refreshes();
    EXPECT_EQ(shown, std::vector<std::string>{"导入成功，共1条|信息："});
    EXPECT_EQ(stored("昵称", "7002"), std::vector<std::string>{"表里的"});
    EXPECT_TRUE(stored("昵称", "7003").empty());
    EXPECT_EQ(all_records().size(), 2u);
}

TEST_F(excel_window_test, CancelLeavesTheListEmptyAndTheRecordsAlone) {
    add_member({"8001", "甲", "在线"});
    open_window();
    refresh();
    ASSERT_EQ(staff().rows().row_count(), 1u);
    import_file(std::nullopt, false);
    EXPECT_EQ(staff().rows().row_count(), 0u);
    EXPECT_EQ(all_records().size(), 1u);
    EXPECT_TRUE(shown.empty());
}

TEST_F(excel_window_test, AFileThatIsNotAWorkbookIsRefusedAloud) {
    add_member({"8001", "甲", "在线"});
    write_file(folder.file("notes.xls"), "8001,乙,在线\n");
    open_window();
    import_file(folder.file("notes.xls"));
    EXPECT_EQ(shown, std::vector<std::string>{"导入失败，不是excel工作簿|信息："});
    EXPECT_EQ(stored("昵称", "8001"), std::vector<std::string>{"甲"});
    EXPECT_EQ(all_records().size(), 1u);
}

// Fields of a record as all_records() joins them.
std::string record_of(const std::vector<std::string>& fields) {
    std::string joined;
    for (const std::string& field : fields)
        joined += (joined.empty() && &field == &fields.front() ? "" : "|") + field;
    return joined;
}

// Workbooks that another program wrote: Perl's Spreadsheet::WriteExcel, with empty texts
// written as texts and a continuation row, and with a 编号 column of formulas (=ROW()-1)
// and the results they were saved with.
TEST_F(excel_window_test, ImportsWorkbooksOfOtherWriters) {
    open_window();
    import_file(office_fixture("writeexcel_staff.xls"));
    EXPECT_EQ(shown, std::vector<std::string>{"导入成功，共3条|信息："});
    EXPECT_EQ(all_records(), (std::vector<std::string>{
                                 record_of({"张三", "一部", "主持", "10001", "00012345", "", "13812345678",
                                            "20:00-22:00", "2024-03-05", "李四", "", "备注一", "在线"}),
                                 // the continuation row's cells from its remark on: the remark, and an empty status
                                 record_of({"Ann × Bob", "", "", "10002", "", "wx_ann", "", "", "2023-12-31", "",
                                            "广东省深圳市", "续写的备注", ""}),
                                 record_of({"王五", "二部", "管理", "10003", "", "", "", "", "", "", "", "", "在线"}),
                             }));
    EXPECT_EQ(staff().rows().row_count(), 3u);

    import_file(office_fixture("writeexcel_formulas.xls"));
    EXPECT_EQ(shown, std::vector<std::string>{"导入成功，共5条|信息："});
    const char* const names[] = {"甲", "乙", "丙", "丁", "戊"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(stored("昵称", std::to_string(20000 + i)), std::vector<std::string>{names[i - 1]}) << i;
    EXPECT_EQ(staff().rows().row(0).front(), "1");
    EXPECT_EQ(staff().rows().row(4).front(), "5");
}

// A workbook that cannot be read is refused with the reason, nothing is stored, and the
// console goes on: the next import works.
TEST_F(excel_window_test, RefusedWorkbooksSayWhy) {
    add_member({"8001", "甲", "在线"});
    std::string damaged = file_content(office_fixture("ours_staff.xls"));
    const std::size_t cell = damaged.find(std::string("\xFD\x00\x0A\x00", 4), damaged.size() / 2);
    ASSERT_NE(cell, std::string::npos);
    damaged[cell + 2] = '\0';  // a cell record of length 0
    write_file(folder.file("damaged.xls"), damaged);
    write_ole_file(folder.file("encrypted.xls"), std::string(4096, 'E'), "EncryptedPackage");
    ASSERT_EQ(::mkfifo(folder.file("fifo.xls").c_str(), 0600), 0);  // read naively, it would never end
    write_file(folder.file("notes.xls"), "8001,乙,在线\n");

    const std::pair<std::string, std::string> cases[] = {
        {"damaged.xls", "导入失败，excel工作簿已损坏"},
        {"encrypted.xls", "导入失败，excel工作簿有密码保护"},
        {"fifo.xls", "导入失败，无法打开文件：not a regular file"},
        {"notes.xls", "导入失败，不是excel工作簿"},
    };
    open_window();
    refresh();
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        import_file(folder.file(name));
        EXPECT_EQ(shown, std::vector<std::string>{message + "|信息："});
        EXPECT_EQ(staff().rows().row_count(), 0u);
        EXPECT_EQ(all_records().size(), 1u);
    }
    import_file(office_fixture("writeexcel_formulas.xls"));
    EXPECT_EQ(shown, std::vector<std::string>{"导入成功，共5条|信息："});
    EXPECT_EQ(all_records().size(), 6u);
}

}  // namespace
