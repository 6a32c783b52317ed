// The attendance list through the main window: loading, its menu and the commands that
// act on its rows, as a user reaches them.
#include "attendance_window_fixture.h"
#include "file_dialog_answers.h"
#include "text_literals.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>

namespace {

using attendance_list_test = attendance_window_fixture;

// Returns "1" to "count" as strings, which is the expected number column: after every load or hide
// the list numbers its rows again from 1.
std::vector<std::string> row_numbers(int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(std::to_string(i));
    return out;
}

// Column widths, titles and positions are fixed here for the 12 columns; the tick-box flag can
// only be read once a row exists, so one row is added and loaded first.
TEST_F(attendance_list_test, TheListKeepsItsTitlesWidthsTickBoxesAndPlace) {
    open_window();
    report_list& l = attendance();
    EXPECT_EQ(l.geometry(), QRect(24, 8, 1192, 472));
    const int widths[] = {40, 100, 50, 50, 100, 80, 100, 150, 100, 150, 200, 50};
    ASSERT_EQ(l.rows().columns().size(), 12u);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(l.header()->sectionSize(c), widths[c]) << c;
    EXPECT_EQ(l.rows().titles(), window->attendance_titles());
    add_row({.yy = "1001"});
    refresh();
    EXPECT_TRUE(l.rows().flags(l.rows().index(0, 0)) & Qt::ItemIsUserCheckable);

    // The list 超级列表框5 is the list of hidden members, and it has a single YY column.
    report_list& hidden = list("超级列表框5");
    EXPECT_EQ(hidden.geometry(), QRect(1544, 456, 88, 312));
    EXPECT_EQ(hidden.rows().titles(), std::vector<std::string>{"YY"});
    EXPECT_EQ(hidden.header()->sectionSize(0), 50);
}

// Rows owned by other_table are left out, even for a number that this account also holds; the last
// row added shows first, and fields that are not set take add_row's defaults, as row 1 shows.
TEST_F(attendance_list_test, ARefreshShowsOnlyThisAccountsRowsNewestFirst) {
    add_row({.yy = "1001", .duty_date = "2024年2月1日"});
    add_row({.yy = "1001", .duty_date = "2024年2月1日", .owner = other_table});  // a member of both accounts
    add_row({.yy = "2002", .duty_date = "2024年2月2日", .owner = other_table});
    add_row({.yy = "1002",
             .duty_date = "2024年02月02日",
             .present = "×",
             .duty_time = "",
             .nickname = "小红",
             .remark = "病假",
             .status = "请假",
             .message = "晚点到"});
    add_row({.yy = "1001", .duty_date = "2024年2月3日", .duty_time = "09:00", .status = "在线"});
    open_window();
    // Opening the window loads nothing; rows appear only after the first refresh.
    EXPECT_EQ(attendance().rows().row_count(), 0u) << "empty until the first refresh";
    refresh();

    EXPECT_EQ(shown_column(attendance(), attendance_yy_column), (std::vector<std::string>{"1001", "1002", "1001"}));
    EXPECT_EQ(shown_column(attendance(), attendance_duty_date_column),
              (std::vector<std::string>{"2024年2月3日", "2024年02月02日", "2024年2月1日"}));
    EXPECT_EQ(shown_column(attendance(), attendance_number_column), row_numbers(3));
    EXPECT_EQ(shown_row(attendance(), 1),
              (std::vector<std::string>{"2", "小红", "技术部", "主持", "1002", "08:00-12:00", "×", "2024年02月02日", "",
                                        "病假", "晚点到", "请假"}));
}

// The loop adds 40 rows for this account and, since i % 4 == 0 holds ten times, 10 rows for the
// other account; the list shows 1040 down to 1011, which is 30 rows.
TEST_F(attendance_list_test, TheListShowsTheAccountsNewestThirtyRows) {
    // 40 rows of this account, with rows of another account among them.
    for (int i = 1; i <= 40; ++i) {
        add_row({.yy = std::to_string(1000 + i)});
        if (i % 4 == 0)
            add_row({.yy = std::to_string(5000 + i), .owner = other_table});
    }
    open_window();
    refresh();
    std::vector<std::string> newest;
    for (int i = 40; i > 10; --i)
        newest.push_back(std::to_string(1000 + i));
    EXPECT_EQ(shown_column(attendance(), attendance_yy_column), newest);
    EXPECT_EQ(shown_column(attendance(), attendance_number_column), row_numbers(30));

    // Today's check-in shows at the top however many rows the account has.
    add_row({.yy = "1099", .duty_time = "09:05", .status = "在线"});
    refresh();
    EXPECT_EQ(gbk_to_utf8(attendance().rows().cell(0, attendance_yy_column)), "1099");
    EXPECT_EQ(gbk_to_utf8(attendance().rows().cell(29, attendance_yy_column)), "1012");
}

TEST_F(attendance_list_test, TheMenuHoldsItsItemsInOrderAndOpensWithoutASelectedRow) {
    open_window();
    // A row index of -1 means no row is selected, and the menu still opens with all six items.
    QMenu* menu = right_click(attendance(), -1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "attendance_menu");
    EXPECT_EQ(menu->title(), q("考情表"));
    QStringList items;
    for (QAction* a : menu->actions())
        items << a->text();
    EXPECT_EQ(items, q("复制此行 删除此行 删除此项考勤 添加考勤 修改考勤资料 导出考勤excel").split(' '));
    menu->close();

    // The export asks for its file; cancelled, it does nothing.
    add_row({.yy = "1001"});
    refresh();
    // One cancelled answer is queued; no answer is left unused, which proves the export asked for
    // its file, and since no message appears and the row stays, the export did nothing.
    answer_file_dialogs({std::nullopt});
    choose(attendance(), 0, "导出考勤excel");
    EXPECT_EQ(unused_file_dialog_answers(), 0u);
    clear_file_dialog_answers();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(attendance().rows().row_count(), 1u);
}

TEST_F(attendance_list_test, CopyPutsTheRowsFirstEightValuesOnTheClipboard) {
    add_row({.yy = "1001", .duty_date = "2024年2月1日", .duty_time = "", .remark = "不复制"});
    add_row(
        {.yy = "1002", .duty_date = "2024年2月2日", .present = "×", .duty_time = "09:00-18:00", .nickname = "小红"});
    open_window();
    refresh();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The newest row, 1002, is at index 0; the eight labelled values are joined by CRLF with no
    // CRLF after the last one, and the remark is not copied.
    choose(attendance(), 0, "复制此行");
    EXPECT_EQ(clipboard->text(), q("用户昵称：小红\r\n部门：技术部\r\n职位：主持\r\nYY号：1002\r\n在线时间：08:00-12:00"
                                   "\r\n是否出勤：×\r\n值班日期：2024年2月2日\r\n值班时间：09:00-18:00"));
    choose(attendance(), 1, "复制此行");
    EXPECT_TRUE(clipboard->text().endsWith(q("\r\n值班日期：2024年2月1日\r\n值班时间："))) << "an empty duty time";
    choose(attendance(), -1, "复制此行");
    EXPECT_EQ(clipboard->text(),
              q("用户昵称：\r\n部门：\r\n职位：\r\nYY号：\r\n在线时间：\r\n是否出勤：\r\n值班日期：\r\n"
                "值班时间："))
        << "no row selected: the labels alone";
}

// The loaded order is 1003, 1001 (2月2日), 1002, 1001 (2月1日).
TEST_F(attendance_list_test, HidingARowKeepsEveryRecordOfItsMemberOutUntilTheProgramEnds) {
    add_row({.yy = "1001", .duty_date = "2024年2月1日"});
    add_row({.yy = "1002", .duty_date = "2024年2月1日"});
    add_row({.yy = "1001", .duty_date = "2024年2月2日"});
    add_row({.yy = "1003", .duty_date = "2024年2月2日"});
    open_window();
    refresh();
    ASSERT_EQ(shown_column(attendance(), attendance_yy_column),
              (std::vector<std::string>{"1003", "1001", "1002", "1001"}));

    choose(attendance(), -1, "删除此行");
    EXPECT_EQ(attendance().rows().row_count(), 4u) << "no row selected: nothing hidden";
    EXPECT_EQ(list("超级列表框5").rows().row_count(), 0u);

    // Hiding row 1 removes only that row at once; its number goes into the hidden list, and the
    // other 1001 row stays until the next load.
    choose(attendance(), 1, "删除此行");
    EXPECT_EQ(shown_column(attendance(), attendance_yy_column), (std::vector<std::string>{"1003", "1002", "1001"}))
        << "that row leaves at once";
    EXPECT_EQ(shown_column(attendance(), attendance_number_column), row_numbers(3));
    EXPECT_EQ(shown_column(list("超级列表框5"), attendance_number_column), std::vector<std::string>{"1001"});

    // Every later load leaves out all of the member's records; the table keeps them.
    refresh();
    refresh();
    EXPECT_EQ(shown_column(attendance(), attendance_yy_column), (std::vector<std::string>{"1003", "1002"}));
    EXPECT_EQ(shown_column(attendance(), attendance_number_column), row_numbers(2));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kaoqinbiao"), "4");

    restart();
    open_window();
    refresh();
    EXPECT_EQ(attendance().rows().row_count(), 4u) << "a new run shows them again";
}

// The delete matches this account, the number and the date, so both 2月2日 rows of 1001 in this
// account go; the row of other_table for that day, 1002's row and the 2月1日 row all stay.
TEST_F(attendance_list_test, DeletingARecordRemovesThatDaysRowsOfThisAccountAndReloads) {
    add_row({.yy = "1001", .duty_date = "2024年2月1日"});
    add_row({.yy = "1001", .duty_date = "2024年2月2日", .remark = "first"});
    add_row({.yy = "1001", .duty_date = "2024年2月2日", .remark = "twin"});
    add_row({.yy = "1001", .duty_date = "2024年2月2日", .owner = other_table});
    add_row({.yy = "1002", .duty_date = "2024年2月2日"});
    open_window();
    refresh();
    // This row is added after the refresh and shows only because the delete reloads the list.
    add_row({.yy = "1003"});  // shows with the reload

    choose(attendance(), row_of_day(attendance(), "1001", "2024年2月2日"), "删除此项考勤");
    EXPECT_TRUE(shown.empty()) << "no message";
    EXPECT_EQ(stored_of("值班日期", "1001"), (std::vector<std::string>{"2024年2月1日", "2024年2月2日"}));
    // Field 13 of a stored row is the owning account, and the row left for that day belongs to
    // other_table.
    EXPECT_EQ(stored_rows("`YY号`='1001' AND `值班日期`='2024年2月2日'")[0][13], other_table);
    EXPECT_EQ(shown_column(attendance(), attendance_yy_column), (std::vector<std::string>{"1003", "1002", "1001"}))
        << "reloaded at once";

    // Nothing selected: nothing is deleted.
    choose(attendance(), -1, "删除此项考勤");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kaoqinbiao"), "4");

    // A refused statement changes nothing and reloads nothing, silently.
    refuse("DELETE");
    add_row({.yy = "1004"});
    choose(attendance(), 0, "删除此项考勤");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kaoqinbiao"), "5");
    EXPECT_EQ(shown_column(attendance(), attendance_yy_column), (std::vector<std::string>{"1003", "1002", "1001"}));
}

TEST_F(attendance_list_test, MarkingAMemberAsLeftReloadsTheAttendanceListToo) {
    add_member({"1001"});
    open_window();
    refresh();
    add_row({.yy = "1001"});
    choose(staff(), 0, "添加离职");
    // The staff command shows its message and then reloads the attendance list, which picks up the
    // 1001 row added after the refresh.
    EXPECT_EQ(shown, std::vector<std::string>{"添加成功|信息："});
    EXPECT_EQ(shown_column(attendance(), attendance_yy_column), std::vector<std::string>{"1001"});
}

// The quoted number and the quoted date are stored as typed, and each delete removes only its own
// row; the 1001 row with the default date 2024年2月3日 and the 1002 row stay, so the count is 2.
TEST_F(attendance_list_test, QuotesInANumberOrDateDeleteOnlyTheirOwnRecord) {
    const std::string hostile_number = "1' OR '1'='1";
    const std::string hostile_date = "2024年2月3日' OR '1'='1";
    add_row({.yy = hostile_number});
    add_row({.yy = "1001", .duty_date = hostile_date});
    add_row({.yy = "1001"});
    add_row({.yy = "1002"});
    open_window();
    refresh();
    choose(attendance(), row_of_day(attendance(), utf8_to_gbk(hostile_number), "2024年2月3日"), "删除此项考勤");
    choose(attendance(), row_of_day(attendance(), "1001", hostile_date), "删除此项考勤");
    EXPECT_EQ(stored_of("值班日期", "1001"), std::vector<std::string>{"2024年2月3日"});
    EXPECT_EQ(stored_of("YY号", "1002"), std::vector<std::string>{"1002"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kaoqinbiao"), "2");
}

}  // namespace
