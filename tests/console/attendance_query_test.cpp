// "考勤查询": the window of the month grid, opened from the staff list's menu.
#include "attendance_window_fixture.h"
#include "text_literals.h"

#include "queries/attendance_query_window.h"

#include "attendance_grid_rows.h"
#include "file_dialog_answers.h"
#include "office_test_support.h"
#include "window_driving.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

class attendance_query_test : public attendance_window_fixture {
protected:
    // The window that "考勤查询" opens.
    attendance_query_window& open_query() {
        // The window is opened from the staff list's menu and is looked up as a child of the main
        // window.
        choose(staff(), -1, "考勤查询");
        auto* found = window->findChild<attendance_query_window*>();
        EXPECT_TRUE(found);
        EXPECT_TRUE(found && found->isVisible());
        return *found;
    }

    // Chooses the month (UTF-8 item text), presses "查询" and waits for the grid.
    void query(attendance_query_window& w, const char* month) {
        auto& box = *w.findChild<QComboBox*>(q("组合框1"));
        const int item = box.findText(q(month));
        // findText gives -1 for a month the box does not list, which would otherwise select
        // nothing.
        ASSERT_GE(item, 0) << month;
        box.setCurrentIndex(item);
        press(w);
    }
    void press(attendance_query_window& w) {
        QTest::mouseClick(w.findChild<QPushButton*>(q("按钮1")), Qt::LeftButton);
        // The query runs in the background, so the grid is only filled once that work ends.
        wait_for_background_work();  // every query has ended
    }

    // Reads the grid's stored rows, not the view, and converts each row to UTF-8 for comparison.
    static std::vector<std::vector<std::string>> shown_grid(attendance_query_window& w) {
        std::vector<report_cells> rows;
        for (std::size_t i = 0; i < w.grid().rows().row_count(); ++i)
            rows.push_back(w.grid().rows().row(i));
        return utf8_rows(rows);
    }
};

TEST_F(attendance_query_test, TheWindowsControlsAndItsOneInstance) {
    open_window();
    attendance_query_window& w = open_query();
    EXPECT_EQ(w.windowTitle(), q("考勤查询"));
    EXPECT_EQ(w.size(), QSize(1160, 337));
    EXPECT_EQ(w.pos(), QPoint(50, 50));
    // No modal widget means the query window does not block the main window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the console stays usable";

    const struct {
        const char* name;
        QRect place;
        const char* text;
    } controls[] = {
        {"超级列表框1", {8, 8, 1136, 248}, ""},        {"按钮1", {24, 272, 104, 24}, "查询"},
        {"透明标签1", {160, 272, 56, 24}, "查询时间"}, {"组合框1", {224, 272, 184, 20}, "2024年1月"},
        {"按钮2", {432, 272, 104, 24}, "导出"},
    };
    for (const auto& c : controls) {
        auto* control = w.findChild<QWidget*>(q(c.name));
        ASSERT_TRUE(control) << c.name;
        EXPECT_EQ(control->geometry(), c.place) << c.name;
        EXPECT_EQ(shown_text(*control), q(c.text)) << c.name;
    }
    auto& months = *w.findChild<QComboBox*>(q("组合框1"));
    // Twelve months of the clock's year, from "2024年1月" (shown at start) to "2024年12月".
    ASSERT_EQ(months.count(), 12);
    EXPECT_EQ(months.itemText(11), q("2024年12月"));
    EXPECT_EQ(titles_of(w.grid().rows()), grid_titles(28));
    // Thirty-three columns before any query: four member columns, 28 days and a total. Columns 0-3
    // and 32 are 50 wide, days 1-9 (columns 4-12) are 20, and days 10-28 (columns 13-31) are 30.
    for (int c = 0; c < 33; ++c)
        EXPECT_EQ(w.grid().header()->sectionSize(c), c < 4 || c == 32 ? 50 : c < 13 ? 20 : 30) << c;

    // Chosen again: the same window, back in front and no longer minimised.
    w.setWindowState(Qt::WindowMinimized);
    attendance_query_window& again = open_query();
    EXPECT_EQ(&again, &w);
    EXPECT_FALSE(again.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(window->findChildren<attendance_query_window*>().size(), 1);

    // Closed, it goes; the next choice makes a new one.
    w.close();
    // Closing deletes the window, which QTRY waits for; only then does the menu create a new one.
    QTRY_VERIFY(!window->findChild<attendance_query_window*>());
    open_query();
}

TEST_F(attendance_query_test, TheGridCountsEachMembersAttendedDaysOfTheMonth) {
    // March 2024: the 5th, the 12th (the padded form), twice the 20th.
    add_row({.yy = "1001", .duty_date = "2024年3月5日", .nickname = "甲"});
    add_row({.yy = "1001", .duty_date = "2024年03月12日", .nickname = "甲"});
    add_row({.yy = "1001", .duty_date = "2024年3月20日", .nickname = "甲"});
    add_row({.yy = "1001", .duty_date = "2024年03月20日", .nickname = "甲"});
    add_row({.yy = "1001", .duty_date = "2024年4月5日", .nickname = "甲"});                  // another month
    add_row({.yy = "1001", .duty_date = "2023年3月7日", .nickname = "甲"});                  // another year
    add_row({.yy = "1001", .duty_date = "2024年3月8日", .present = "×", .nickname = "甲"});  // absent
    add_row({.yy = "1001", .duty_date = "2024年3月9日", .owner = other_table, .nickname = "甲"});
    // Two members of one nickname; two whose nickname is still to come.
    add_row({.yy = "1002", .duty_date = "2024年3月1日", .nickname = "小明"});
    add_row({.yy = "1003", .duty_date = "2024年3月31日", .nickname = "小明"});
    add_row({.yy = "1004", .duty_date = "2024年3月2日", .nickname = "待获取"});
    add_row({.yy = "1005", .duty_date = "2024年3月2日", .nickname = "待获取"});
    open_window();
    attendance_query_window& w = open_query();

    query(w, "2024年3月");
    EXPECT_EQ(titles_of(w.grid().rows()), grid_titles(31));
    EXPECT_EQ(shown_grid(w), (std::vector<std::vector<std::string>>{
                                 grid_row({"甲", "技术部", "主持", "1001"}, {5, 12, 20}, 31),
                                 grid_row({"小明", "技术部", "主持", "1002"}, {1}, 31),
                                 grid_row({"小明", "技术部", "主持", "1003"}, {31}, 31),
                                 grid_row({"待获取", "技术部", "主持", "1004"}, {2}, 31),
                                 grid_row({"待获取", "技术部", "主持", "1005"}, {2}, 31),
                             }));

    // A month without a record: every member, each with a total of 0.
    query(w, "2024年1月");
    EXPECT_EQ(shown_grid(w), (std::vector<std::vector<std::string>>{
                                 grid_row({"甲", "技术部", "主持", "1001"}, {}, 31),
                                 grid_row({"小明", "技术部", "主持", "1002"}, {}, 31),
                                 grid_row({"小明", "技术部", "主持", "1003"}, {}, 31),
                                 grid_row({"待获取", "技术部", "主持", "1004"}, {}, 31),
                                 grid_row({"待获取", "技术部", "主持", "1005"}, {}, 31),
                             }));
    EXPECT_EQ(titles_of(w.grid().rows()), grid_titles(31));
}

TEST_F(attendance_query_test, TheDayColumnsFitEachMonthChosen) {
    // The last day of each of these months, so each attended day lands in the month's last day
    // column.
    add_row({.yy = "1001", .duty_date = "2024年2月29日"});
    add_row({.yy = "1001", .duty_date = "2024年4月30日"});
    add_row({.yy = "1001", .duty_date = "2024年5月31日"});
    open_window();
    attendance_query_window& w = open_query();
    const struct {
        const char* month;
        int days;
        int attended_day;
    } months[] = {{"2024年4月", 30, 30},
                  {"2024年5月", 31, 31},
                  {"2024年2月", 29, 29},
                  {"2024年6月", 30, 0},
                  {"2024年1月", 31, 0}};
    for (const auto& m : months) {
        query(w, m.month);
        EXPECT_EQ(titles_of(w.grid().rows()), grid_titles(m.days)) << m.month;
        // Day columns occupy 4 to days+3, so for April (30 days) column 33 is day 30 at width 30
        // and column 34 is the total at width 50.
        EXPECT_EQ(w.grid().header()->sectionSize(m.days + 3), 30) << m.month;
        EXPECT_EQ(w.grid().header()->sectionSize(m.days + 4), 50) << m.month;
        const std::vector<int> attended = m.attended_day ? std::vector<int>{m.attended_day} : std::vector<int>{};
        EXPECT_EQ(shown_grid(w), (std::vector<std::vector<std::string>>{
                                     grid_row({"小明", "技术部", "主持", "1001"}, attended, m.days)}))
            << m.month;
    }

    // February of a common year leaves the 28 days.
    w.close();
    QTRY_VERIFY(!window->findChild<attendance_query_window*>());
    // A new clock is set while the window is closed, so the next window lists 2023's months.
    set_clock([] { return QDateTime(QDate(2023, 6, 1), QTime(9, 0)); });
    add_row({.yy = "1001", .duty_date = "2023年2月28日"});
    attendance_query_window& common_year = open_query();
    // May is queried first so the grid has 31 columns, and going to February must shrink it to 28.
    query(common_year, "2023年5月");
    query(common_year, "2023年2月");
    EXPECT_EQ(titles_of(common_year.grid().rows()), grid_titles(28));
    EXPECT_EQ(shown_grid(common_year),
              (std::vector<std::vector<std::string>>{grid_row({"小明", "技术部", "主持", "1001"}, {28}, 28)}));
}

TEST_F(attendance_query_test, TheQueryWaitsOnTheServerOffTheWindowsThreadAndTheLatestStands) {
    add_row({.yy = "1001", .duty_date = "2024年3月5日"});
    add_row({.yy = "1002", .duty_date = "2024年4月6日"});
    open_window();
    attendance_query_window& w = open_query();
    auto& months = *w.findChild<QComboBox*>(q("组合框1"));

    // The table is locked by another client: the query waits on the server.
    db().execute("LOCK TABLES kaoqinbiao WRITE");
    // Index 2 is March, since item 0 is January.
    months.setCurrentIndex(2);  // March
    QTest::mouseClick(w.findChild<QPushButton*>(q("按钮1")), Qt::LeftButton);
    months.setCurrentIndex(3);  // April, pressed before March's answer came
    QTest::mouseClick(w.findChild<QPushButton*>(q("按钮1")), Qt::LeftButton);
    // The window goes on answering meanwhile.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown_grid(w).empty());
    // The columns fit April as soon as it is pressed, before any answer arrives.
    EXPECT_EQ(titles_of(w.grid().rows()), grid_titles(30)) << "fitted at the press";
    // The combo box still takes changes while both queries wait.
    months.setCurrentIndex(4);
    EXPECT_EQ(months.currentText(), q("2024年5月"));
    db().execute("UNLOCK TABLES");

    wait_for_background_work();  // every query has ended
    EXPECT_EQ(titles_of(w.grid().rows()), grid_titles(30));
    // April's result is what remains: 1001 has no April day and 1002 has the 6th; March's answer,
    // which arrived later, does not replace it.
    EXPECT_EQ(shown_grid(w),
              (std::vector<std::vector<std::string>>{grid_row({"小明", "技术部", "主持", "1001"}, {}, 30),
                                                     grid_row({"小明", "技术部", "主持", "1002"}, {6}, 30)}));
}

TEST_F(attendance_query_test, TheExportWritesTheGridUnderItsOwnTitles) {
    // A member number with a leading zero, to check it is written as text.
    add_row({.yy = "0123", .duty_date = "2024年3月5日", .nickname = "甲"});
    add_row({.yy = "1002", .duty_date = "2024年3月31日", .nickname = "乙"});
    add_row({.yy = "1003", .duty_date = "2024年4月1日", .nickname = "丙"});  // no day in March
    open_window();
    // Captured before opening the query window, to compare after the export.
    const std::vector<std::string> staff_titles = window->staff_titles();
    attendance_query_window& w = open_query();
    // April is queried before March, so the export must follow the grid's latest query.
    query(w, "2024年4月");
    query(w, "2024年3月");
    // Four member columns, 31 days and a total.
    ASSERT_EQ(w.grid().rows().columns().size(), 36u);

    scratch_folder folder;
    // One cancelled dialog answer: the press must write no file.
    answer_file_dialogs({std::nullopt});  // cancelled: nothing written
    QTest::mouseClick(w.findChild<QPushButton*>(q("按钮2")), Qt::LeftButton);
    EXPECT_TRUE(folder.entries().empty());

    answer_file_dialogs({folder.file("grid.xls")});
    QTest::mouseClick(w.findChild<QPushButton*>(q("按钮2")), Qt::LeftButton);
    // Each queued answer was used by exactly one dialog.
    EXPECT_EQ(unused_file_dialog_answers(), 0u);
    const xlrd_sheet sheet = read_with_xlrd(folder.file("grid.xls"));
    ASSERT_TRUE(sheet.ok) << sheet.failure;
    std::vector<std::vector<std::string>> expected = {
        grid_titles(31), grid_row({"甲", "技术部", "主持", "0123"}, {5}, 31),
        grid_row({"乙", "技术部", "主持", "1002"}, {31}, 31), grid_row({"丙", "技术部", "主持", "1003"}, {}, 31)};
    EXPECT_EQ(sheet.values, expected);
    // Row 1, column 3 holds "0123"; xlrd's cell type 1 is text, so the leading zero is kept.
    EXPECT_EQ(sheet.types[1][3], 1) << "the number stays text";
    EXPECT_EQ(window->staff_titles(), staff_titles) << "the staff titles are not touched";
    EXPECT_TRUE(shown.empty());
    // Drops any answers still queued so they cannot reach later dialogs.
    clear_file_dialog_answers();
}

}  // namespace
