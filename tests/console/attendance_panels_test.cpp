// The attendance list's add and modify panels through the main window: their controls,
// adding and changing records as a user does, and what one opening leaves for the next.
#include "attendance_window_fixture.h"
#include "paint_counter.h"
#include "text_literals.h"
#include "window_driving.h"

#include "settings/settings_file.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

namespace {

class attendance_panels_test : public attendance_window_fixture {
protected:
    // Each helper here finds its control by object name through the fixture's control<T>, so a
    // renamed control fails the lookup instead of being skipped.
    QRadioButton& radio(const char* name) { return control<QRadioButton>(name); }
    std::string text(const char* box) { return control<QLineEdit>(box).text().toStdString(); }
    // Test literals are written in UTF-8 and passed through gbk before typing, so callers always
    // give UTF-8 text.
    void type(const char* box, const char* utf8) { type_into(*window, box, gbk(utf8)); }
    // A button that writes starts a command: the press has ended once the window takes input
    // again.
    void press(const char* button) {
        click(*window, button);
        // Waiting here lets the checks that follow see the finished write, its reload and its
        // message; a press can run off the GUI thread, so checking right after the click could see
        // the state before the command.
        wait_for_command_end();
    }
    void pick(const char* radio_name) {
        // A real mouse click, not setChecked, so the button group's exclusivity and the click
        // signals act as they do for a user; the assertion catches a click that did not land.
        QTest::mouseClick(&radio(radio_name), Qt::LeftButton);
        ASSERT_TRUE(radio(radio_name).isChecked()) << radio_name;
    }

    // What the modify panel shows: "出勤" / "未出勤" / "", the date, both times, the remark.
    std::vector<std::string> modify_panel_state() {
        // Button 单选框1 is tested first, and neither being checked yields "", which is what the
        // opening cases with an empty or unknown mark expect.
        const char* mark = radio("单选框1").isChecked() ? "出勤" : radio("单选框2").isChecked() ? "未出勤" : "";
        // ISODate gives the "2024-02-01" form that the expected states use.
        return {mark, control<QDateEdit>("日期框4").date().toString(Qt::ISODate).toStdString(), text("值班时间1"),
                text("值班时间2"), text("备注编辑框")};
    }

    // Opens the modify panel on the member's row of that date.
    void modify(const std::string& yy, const std::string& duty_date) {
        const int row = row_of_day(attendance(), yy, duty_date);
        // row_of_day gives a negative row when the member has no row of that day; an ASSERT in a
        // helper only leaves the helper, so the calling test goes on after the failure.
        ASSERT_GE(row, 0) << yy << " " << duty_date;
        choose(attendance(), row, "修改考勤资料");
        ASSERT_TRUE(modify_panel().isVisible());
    }

    // The rows that a member has in this account (14 columns, UTF-8).
    std::vector<std::vector<std::string>> own_rows(const std::string& yy) {
        // Restricting to own_table keeps rows that belong to another account out of every count
        // and comparison in these tests.
        return stored_rows("`YY号`=" + sql_value_utf8(db().connection(), yy) + " AND `所属用户表`='" + own_table + "'");
    }
};

TEST_F(attendance_panels_test, ThePanelsHaveTheirControlsNamesPlacesTextsAndGroups) {
    open_window();
    // Both panels belong to the second page of the tab widget.
    QWidget* page = window->findChild<QTabWidget*>(q("选择夹1"))->widget(1);
    struct expected_panel {
        const char* name;
        QRect place;
        const char* title;
    };
    for (const auto& [name, place, title] : {expected_panel{"分组框1", {256, 168, 608, 264}, "添加考勤资料"},
                                             expected_panel{"分组框5", {904, 232, 296, 264}, "修改考勤资料"}}) {
        QGroupBox& p = panel(name);
        EXPECT_EQ(p.parentWidget(), page) << name;
        EXPECT_EQ(p.geometry(), place) << name;
        EXPECT_EQ(p.title(), q(title)) << name;
        // Neither panel is shown until its menu item is chosen.
        EXPECT_FALSE(p.isVisible()) << name;
    }

    struct expected {
        const char* panel;
        const char* name;
        const char* kind;
        QRect place;
        const char* text;
    };
    // Each entry lists the owning panel, object name, class, geometry relative to the panel, and
    // shown text; an empty text means the control shows nothing at start.
    const expected controls[] = {
        {"分组框1", "标签25", "QLabel", {16, 81, 64, 15}, "部门-职位；"},
        {"分组框1", "组合框3", "QComboBox", {80, 81, 56, 20}, ""},
        {"分组框1", "标签26", "QLabel", {135, 81, 24, 15}, "-"},
        {"分组框1", "组合框4", "QComboBox", {168, 80, 56, 20}, ""},
        {"分组框1", "标签29", "QLabel", {8, 122, 64, 15}, "YY号："},
        {"分组框1", "备注编辑框4", "QLineEdit", {80, 118, 144, 25}, ""},
        {"分组框1", "标签30", "QLabel", {8, 166, 64, 15}, "在线时间："},
        {"分组框1", "值班时间5", "QLineEdit", {80, 160, 56, 25}, ""},
        {"分组框1", "标签31", "QLabel", {138, 165, 24, 15}, "-"},
        {"分组框1", "值班时间6", "QLineEdit", {168, 160, 56, 25}, ""},
        {"分组框1", "标签20", "QLabel", {304, 43, 64, 15}, "是否出勤；"},
        {"分组框1", "单选框4", "QRadioButton", {384, 40, 72, 24}, "出勤"},
        {"分组框1", "单选框3", "QRadioButton", {464, 40, 72, 24}, "未出勤"},
        {"分组框1", "标签21", "QLabel", {304, 83, 64, 15}, "值班日期；"},
        {"分组框1", "日期框2", "QDateEdit", {376, 78, 200, 24}, ""},
        {"分组框1", "标签22", "QLabel", {304, 121, 64, 15}, "值班时间："},
        {"分组框1", "值班时间4", "QLineEdit", {376, 115, 88, 25}, ""},
        {"分组框1", "值班时间3", "QLineEdit", {488, 115, 88, 25}, ""},
        {"分组框1", "标签23", "QLabel", {304, 160, 64, 15}, "备注："},
        {"分组框1", "备注编辑框2", "QLineEdit", {376, 155, 200, 25}, ""},
        {"分组框1", "查询按钮6", "QPushButton", {208, 200, 80, 32}, "添加考勤资料"},
        {"分组框1", "查询按钮5", "QPushButton", {336, 200, 80, 32}, "退出"},
        {"分组框5", "标签32", "QLabel", {8, 35, 64, 15}, "是否出勤；"},
        {"分组框5", "单选框1", "QRadioButton", {88, 32, 72, 24}, "出勤"},
        {"分组框5", "单选框2", "QRadioButton", {168, 32, 72, 24}, "未出勤"},
        {"分组框5", "标签35", "QLabel", {8, 75, 64, 15}, "值班日期；"},
        {"分组框5", "日期框4", "QDateEdit", {80, 70, 200, 24}, ""},
        {"分组框5", "标签36", "QLabel", {8, 113, 64, 15}, "值班时间："},
        {"分组框5", "值班时间1", "QLineEdit", {80, 107, 88, 25}, ""},
        {"分组框5", "透明标签2", "QLabel", {178, 104, 16, 32}, "-"},
        {"分组框5", "值班时间2", "QLineEdit", {192, 107, 88, 25}, ""},
        {"分组框5", "标签37", "QLabel", {8, 152, 64, 15}, "备注："},
        {"分组框5", "备注编辑框", "QLineEdit", {80, 147, 200, 25}, ""},
        {"分组框5", "查询按钮3", "QPushButton", {64, 200, 80, 32}, "修改考勤资料"},
        {"分组框5", "查询按钮4", "QPushButton", {168, 200, 80, 32}, "退出"},
    };
    for (const expected& e : controls) {
        SCOPED_TRACE(e.name);
        QWidget& c = control<QWidget>(e.name);
        // inherits compares against the class name, so a subclass also passes; on failure the
        // message prints the actual class.
        EXPECT_TRUE(c.inherits(e.kind)) << c.metaObject()->className();
        EXPECT_EQ(c.parentWidget(), &panel(e.panel));
        EXPECT_EQ(c.geometry(), e.place);
        EXPECT_EQ(shown_text(c), q(e.text));
    }
    // One group per panel, nothing checked; the date boxes start at today.
    for (const auto& [first, second] : {std::pair{"单选框4", "单选框3"}, std::pair{"单选框1", "单选框2"}}) {
        QButtonGroup* group = radio(first).group();
        ASSERT_TRUE(group) << first;
        // Exactly these two buttons, in this order, form the group.
        EXPECT_EQ(group->buttons(), (QList<QAbstractButton*>{&radio(first), &radio(second)}));
        EXPECT_TRUE(group->exclusive());
        EXPECT_FALSE(radio(first).isChecked());
        EXPECT_FALSE(radio(second).isChecked());
    }
    // Separate groups mean that checking a button in one panel does not uncheck the other panel's
    // choice.
    EXPECT_NE(radio("单选框4").group(), radio("单选框1").group());
    // Both date boxes start at the fixture clock's date, not the machine's.
    EXPECT_EQ(control<QDateEdit>("日期框2").date(), fixed_now().date());
    EXPECT_EQ(control<QDateEdit>("日期框4").date(), fixed_now().date());
}

TEST_F(attendance_panels_test, TheAddPanelReadsTheListsAgainAtEveryOpeningAndExitClearsNothing) {
    const std::string path = settings_file_path();
    // The value begins with the separator, so the combo box gets an empty first item, as the
    // expectation at the check below shows: "", 技术部, 运营部.
    ASSERT_TRUE(write_setting(path, gbk("部门"), gbk("，技术部，运营部")));
    ASSERT_TRUE(write_setting(path, gbk("职位"), gbk("，主持")));
    open_window();
    choose(attendance(), -1, "添加考勤");
    ASSERT_TRUE(add_panel().isVisible());
    auto items = [this](const char* name) {
        QStringList out;
        auto& combo = control<QComboBox>(name);
        for (int i = 0; i < combo.count(); ++i)
            out << combo.itemText(i);
        return out;
    };
    EXPECT_EQ(items("组合框3"), (QStringList{"", q("技术部"), q("运营部")}));
    EXPECT_EQ(items("组合框4"), (QStringList{"", q("主持")}));
    // The empty item is the one selected, so an untouched box adds an empty department.
    EXPECT_EQ(control<QComboBox>("组合框3").currentIndex(), 0);
    type("备注编辑框4", "1001");
    pick("单选框3");
    // Exit is pressed after typing and picking, so the reopening below can show whether exit
    // cleared them.
    press("查询按钮5");
    EXPECT_FALSE(add_panel().isVisible());

    // The lists grew meanwhile (the staff panel or the member client wrote them).
    ASSERT_TRUE(append_to_settings_list(path, gbk("职位"), gbk("组长")));
    choose(attendance(), -1, "添加考勤");
    EXPECT_EQ(items("组合框4"), (QStringList{"", q("主持"), q("组长")}));
    EXPECT_EQ(text("备注编辑框4"), "1001") << "the boxes keep what they held";
    EXPECT_TRUE(radio("单选框3").isChecked());
    // Neither the exit nor the reopening wrote a record.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kaoqinbiao"), "0");
}

TEST_F(attendance_panels_test, AddingWritesTheRowAndShowsItBeforeSayingSo) {
    ASSERT_TRUE(write_setting(settings_file_path(), gbk("部门"), gbk("，技术部")));
    ASSERT_TRUE(write_setting(settings_file_path(), gbk("职位"), gbk("，主持")));
    struct add_case {
        const char* name;
        const char* yy;
        const char* radio;  // "" for neither
        QDate date;
        const char* online[2];
        const char* duty[2];
        const char* remark;
        // 在线时间, 是否出勤, 值班日期 (also both check dates), 值班时间
        std::vector<std::string> expected;
    };
    // Empty online times store "-", and an empty duty end stores the start alone, as in the third
    // case: "09:00" and "" give "09:00".
    const add_case cases[] = {
        {"attended",
         "1001",
         "单选框4",
         {2024, 11, 5},
         {"08:00", "12:00"},
         {"09:00", "18:00"},
         "补录",
         {"08:00-12:00", "√", "2024年11月5日", "09:00-18:00"}},
        {"not attended",
         "1002",
         "单选框3",
         {2024, 2, 3},
         {"08:00", "12:00"},
         {"09:00", "18:00"},
         "",
         {"08:00-12:00", "×", "2024年2月3日", "09:00-18:00"}},
        {"no end yet",
         "1003",
         "单选框4",
         {2024, 12, 25},
         {"", ""},
         {"09:00", ""},
         "",
         {"-", "√", "2024年12月25日", "09:00"}},
    };
    open_window();
    refresh();
    // The panel is opened once; every case types over what the previous one left, which also
    // checks that the panel stays usable after an addition.
    choose(attendance(), -1, "添加考勤");
    int added = 0;
    for (const add_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so each expects exactly its own message.
        shown.clear();
        // Index 1 is the first real item after the leading empty one, so the department and
        // position columns hold 技术部 and 主持.
        control<QComboBox>("组合框3").setCurrentIndex(1);
        control<QComboBox>("组合框4").setCurrentIndex(1);
        type("备注编辑框4", c.yy);
        type("值班时间5", c.online[0]);
        type("值班时间6", c.online[1]);
        pick(c.radio);
        control<QDateEdit>("日期框2").setDate(c.date);
        type("值班时间4", c.duty[0]);
        type("值班时间3", c.duty[1]);
        type("备注编辑框2", c.remark);
        std::vector<std::string> shown_at_message;
        // The hook runs when the message appears, recording what the list shows at that moment;
        // that proves the reload happened before the message and not after it.
        on_message = [&] { shown_at_message = shown_column(attendance(), attendance_yy_column); };
        press("查询按钮6");
        ++added;
        EXPECT_EQ(shown, std::vector<std::string>{"添加成功|信息："});
        const std::string& date = c.expected[2];
        // Fourteen stored columns: nickname placeholder, department, position, member, online
        // time, mark, duty date, duty time, remark, a single space, status, the date twice more,
        // and the owning table.
        EXPECT_EQ(own_rows(c.yy), (std::vector<std::vector<std::string>>{
                                      {"待获取", "技术部", "主持", c.yy, c.expected[0], c.expected[1], date,
                                       c.expected[3], c.remark, " ", "离线", date, date, own_table}}));
        // One more shown row per addition, so the list was reloaded with everything added so far.
        ASSERT_EQ(shown_at_message.size(), std::size_t(added)) << "reloaded before the message";
        // The newest record is shown first.
        EXPECT_EQ(shown_at_message.front(), c.yy);
        EXPECT_EQ(gbk_to_utf8(attendance().rows().cell(0, attendance_nickname_column)), "待获取");
        EXPECT_TRUE(add_panel().isVisible()) << "the panel stays open with its contents";
        EXPECT_EQ(text("备注编辑框4"), c.yy);
    }
}

// An addition waits on the server off the GUI thread: the window is busy meanwhile (it keeps
// painting, and a second press adds nothing), then the record is added once and said.
TEST_F(attendance_panels_test, AnAdditionWaitsBusyAndASecondPressAddsNothing) {
    open_window();
    choose(attendance(), -1, "添加考勤");
    type("备注编辑框4", "1001");
    // Counting paints from here on shows whether the event loop still runs while the insert waits.
    paint_counter painted(window.get());
    // Another client holds the table: the insert waits on the server.
    db().execute("LOCK TABLES kaoqinbiao WRITE");
    click(*window, "查询按钮6");
    EXPECT_FALSE(window->isEnabled());
    // This click reaches a disabled window; the single stored row at the end proves it added
    // nothing.
    click(*window, "查询按钮6");
    const int paints = painted.paints;
    // update only requests a repaint; the paint arrives only if the GUI thread is free, which the
    // ten-second wait checks.
    window->update();
    QTRY_VERIFY_WITH_TIMEOUT(painted.paints > paints, 10000);
    EXPECT_TRUE(shown.empty()) << "the addition still waits";
    // Releasing the lock lets the held insert finish.
    db().execute("UNLOCK TABLES");
    wait_for_command_end();
    EXPECT_EQ(shown, std::vector<std::string>{"添加成功|信息："});
    EXPECT_EQ(own_rows("1001").size(), 1u);
}

TEST_F(attendance_panels_test, AddingWithNeitherButtonOrAnyBoxFilledStillAddsAndARefusalSaysSo) {
    open_window();
    choose(attendance(), -1, "添加考勤");
    press("查询按钮6");
    EXPECT_EQ(shown, std::vector<std::string>{"添加成功|信息："});
    // With nothing filled, the online column gets "-", the mark stays empty and the date comes
    // from the date box, which starts at the fixture clock's day.
    EXPECT_EQ(own_rows(""),
              (std::vector<std::vector<std::string>>{{"待获取", "", "", "", "-", "", "2024年2月3日", "", "", " ",
                                                      "离线", "2024年2月3日", "2024年2月3日", own_table}}));
    // A second record of the same member and day is not refused.
    press("查询按钮6");
    EXPECT_EQ(own_rows("").size(), 2u);

    shown.clear();
    // From here the next INSERT fails, so the third press must report failure and store nothing.
    refuse("INSERT");
    // Every stored remark changes to 'changed'; the list still showing empty remarks afterwards
    // proves that a failure does not reload.
    db().execute("UPDATE kaoqinbiao SET `备注`='changed'");  // a reload would show it
    press("查询按钮6");
    EXPECT_EQ(shown, (std::vector<std::string>{"添加失败|信息："}));
    EXPECT_EQ(own_rows("").size(), 2u);
    EXPECT_EQ(shown_column(attendance(), attendance_remark_column), (std::vector<std::string>{"", ""})) << "no reload";
}

TEST_F(attendance_panels_test, OpeningTheModifyPanelShowsTheRowAndNothingOfThePreviousOne) {
    struct open_case {
        attendance_record row;
        std::vector<std::string> state;  // mark, date, start, end, remark
    };
    // Each opening follows the one before it without closing the panel.
    const open_case cases[] = {
        {{.yy = "1001", .duty_date = "2024年2月1日", .present = "√", .duty_time = "09:00-18:00", .remark = "一"},
         {"出勤", "2024-02-01", "09:00", "18:00", "一"}},
        {{.yy = "1002", .duty_date = "2024年02月05日", .present = "×", .duty_time = "08:00", .remark = ""},
         {"未出勤", "2024-02-05", "08:00", "", ""}},
        {{.yy = "1003", .duty_date = "2023年12月31日", .present = "", .duty_time = "08:00-12:00-18:00", .remark = "三"},
         {"", "2023-12-31", "08:00", "18:00", "三"}},
        {{.yy = "1004", .duty_date = "2024年1月9日", .present = "√", .duty_time = "", .remark = "四"},
         {"出勤", "2024-01-09", "", "", "四"}},
        {{.yy = "1005", .duty_date = "请假", .present = "?", .duty_time = "-", .remark = "五"},
         {"", "2024-02-03", "", "", "五"}},
    };
    // Rows are added before the window opens so the first load shows them all.
    for (const open_case& c : cases)
        add_row(c.row);
    open_window();
    refresh();
    for (const open_case& c : cases) {
        SCOPED_TRACE(c.row.yy);
        // The panel is never closed between cases, so anything left from the previous row would
        // show in the state.
        modify(c.row.yy, c.row.duty_date);
        EXPECT_EQ(modify_panel_state(), c.state);
    }
    // Nothing selected: the panel is not opened.
    press("查询按钮4");
    EXPECT_FALSE(modify_panel().isVisible());
    choose(attendance(), -1, "修改考勤资料");
    EXPECT_FALSE(modify_panel().isVisible());
    EXPECT_TRUE(shown.empty());
}

TEST_F(attendance_panels_test, SavingChangesTheOpenedRecordOfThisAccountOnly) {
    // Two rows in this account share member and day ("请假" and "twin"), a third sits in
    // other_table, and 1002 stands apart; only one own row may change.
    add_row({.yy = "1001", .duty_date = "2024年02月01日", .present = "×", .duty_time = "", .remark = "请假"});
    add_row({.yy = "1001", .duty_date = "2024年02月01日", .present = "×", .owner = other_table});
    add_row({.yy = "1001", .duty_date = "2024年02月01日", .present = "×", .duty_time = "", .remark = "twin"});
    add_row({.yy = "1002", .duty_date = "2024年2月2日"});
    open_window();
    refresh();
    modify("1001", "2024年02月01日");
    // Another row is right-clicked before saving: the save stays with the opened record.
    choose(attendance(), row_of_day(attendance(), "1002", "2024年2月2日"), "复制此行");
    pick("单选框1");
    control<QDateEdit>("日期框4").setDate({2024, 2, 4});
    type("值班时间1", "09:00");
    type("值班时间2", "17:00");
    type("备注编辑框", "补卡");
    std::vector<std::string> dates_at_message;
    // Sorted because only which dates are shown matters, not their order.
    on_message = [&] {
        dates_at_message = shown_column(attendance(), attendance_duty_date_column);
        std::sort(dates_at_message.begin(), dates_at_message.end());
    };
    press("查询按钮3");
    EXPECT_EQ(shown, std::vector<std::string>{"修改成功|信息："});
    // Only this account's three rows are listed; the other_table row with the same date is not
    // shown.
    EXPECT_EQ(dates_at_message, (std::vector<std::string>{"2024年02月01日", "2024年2月2日", "2024年2月4日"}))
        << "reloaded before the message";
    // One of the two records of that member, day and account changed, its date now without
    // leading zeros; the other account's record and the other member's stay.
    auto changed = [this] { return stored_rows("`YY号`='1001' AND `值班日期`='2024年2月4日'"); };
    const auto rows = changed();
    ASSERT_EQ(rows.size(), 1u);
    // Columns 5 to 8 hold mark, duty date, duty time and remark.
    EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 5, rows[0].begin() + 9),
              (std::vector<std::string>{"√", "2024年2月4日", "09:00-17:00", "补卡"}));
    EXPECT_EQ(rows[0][13], own_table);
    const std::string kept = "`YY号`='1001' AND `值班日期`='2024年02月01日'";
    EXPECT_EQ(stored_rows(kept + " AND `所属用户表`='" + own_table + "'").size(), 1u) << "the twin";
    EXPECT_EQ(stored_rows(kept + " AND `所属用户表`='" + other_table + "'").size(), 1u);
    EXPECT_EQ(stored_of("值班日期", "1002"), std::vector<std::string>{"2024年2月2日"});
    EXPECT_TRUE(modify_panel().isVisible()) << "the panel stays open";

    // Saved again from the same panel: the record carries its new date now.
    shown.clear();
    type("备注编辑框", "再改");
    press("查询按钮3");
    EXPECT_EQ(shown, std::vector<std::string>{"修改成功|信息："});
    // The second save finds the record by the date it holds now; still exactly one row carries
    // that date, and both rows with the old date stay as they were.
    ASSERT_EQ(changed().size(), 1u);
    EXPECT_EQ(changed()[0][8], "再改");
    EXPECT_EQ(stored_rows(kept).size(), 2u);
}

TEST_F(attendance_panels_test, AnEmptyEndTimeSavesTheStartAlone) {
    add_row({.yy = "1001", .duty_time = "09:00"});
    // A stored "09:00-" opens with an empty end and is saved back as "09:00", the same as "09:00".
    add_row({.yy = "1002", .duty_time = "09:00-"});  // as saves of older versions left it
    open_window();
    refresh();
    for (const char* yy : {"1001", "1002"}) {
        SCOPED_TRACE(yy);
        modify(yy, "2024年2月3日");
        EXPECT_EQ(text("值班时间2"), "");
        press("查询按钮3");
        EXPECT_EQ(stored_of("值班时间", yy), std::vector<std::string>{"09:00"});
    }
}

TEST_F(attendance_panels_test, ADateThatIsNoDateIsKeptUnlessADateIsPicked) {
    add_row({.yy = "1001", .duty_date = "二月初"});
    open_window();
    refresh();
    // "二月初" does not parse as a date; a save that does not touch the date box keeps that text
    // rather than storing the box's shown day.
    modify("1001", "二月初");
    type("备注编辑框", "一");
    press("查询按钮3");
    EXPECT_EQ(stored_of("值班日期", "1001"), std::vector<std::string>{"二月初"});
    EXPECT_EQ(stored_of("备注", "1001"), std::vector<std::string>{"一"});

    modify("1001", "二月初");
    // Once a date is picked, the formatted date replaces the text.
    control<QDateEdit>("日期框4").setDate({2024, 1, 31});
    press("查询按钮3");
    EXPECT_EQ(stored_of("值班日期", "1001"), std::vector<std::string>{"2024年1月31日"});

    // The next record, whose date reads, keeps nothing of that.
    add_row({.yy = "1002", .duty_date = "2024年2月1日"});
    refresh();
    modify("1002", "2024年2月1日");
    // Saving the next record untouched stores its own date, not 2024-01-31 picked for the previous
    // record.
    press("查询按钮3");
    EXPECT_EQ(stored_of("值班日期", "1002"), std::vector<std::string>{"2024年2月1日"});
}

TEST_F(attendance_panels_test, ARefusedSaveSaysSoAndReloadsNothing) {
    add_row({.yy = "1001"});
    open_window();
    refresh();
    modify("1001", "2024年2月3日");
    // From here the next UPDATE fails.
    refuse("UPDATE");
    // Added after the list was loaded, so it would only appear if the failure reloaded the list.
    add_row({.yy = "1002"});
    press("查询按钮3");
    EXPECT_EQ(shown, std::vector<std::string>{"修改失败|信息："});
    EXPECT_EQ(shown_column(attendance(), attendance_yy_column), std::vector<std::string>{"1001"});
}

// A record deleted while its panel was open is not reported as changed.
TEST_F(attendance_panels_test, SavingARecordDeletedMeanwhileSaysItFailed) {
    add_row({.yy = "1001"});
    open_window();
    refresh();
    modify("1001", "2024年2月3日");
    // The row vanishes while the panel is open; the save then changes no row and must say
    // "修改失败|信息：".
    db().execute("DELETE FROM kaoqinbiao");
    press("查询按钮3");
    EXPECT_EQ(shown, std::vector<std::string>{"修改失败|信息："});
    // The failed save did not write the record back.
    EXPECT_TRUE(stored_rows().empty());
}

TEST_F(attendance_panels_test, QuotesInTheBoxesAreStoredAsTyped) {
    // A quote followed by a column assignment, to show the text is stored as typed and does not
    // become part of the statement.
    const std::string hostile = "x',`备注`='y";
    // The member itself contains quotes, so finding the record by member must also match the text
    // exactly and touch only this row.
    add_row({.yy = "1' OR '1'='1"});
    add_row({.yy = "1002"});
    open_window();
    refresh();
    modify("1' OR '1'='1", "2024年2月3日");
    type("备注编辑框", hostile.c_str());
    type("值班时间1", "9'");
    press("查询按钮3");
    EXPECT_EQ(stored_of("备注", "1' OR '1'='1"), std::vector<std::string>{hostile});
    // The typed start "9'" joins the kept end 18:00 from the row's stored time.
    EXPECT_EQ(stored_of("值班时间", "1' OR '1'='1"), std::vector<std::string>{"9'-18:00"});
    // The other row keeps its stored remark "备注", so the update touched only one row.
    EXPECT_EQ(stored_of("备注", "1002"), std::vector<std::string>{"备注"});

    choose(attendance(), -1, "添加考勤");
    type("备注编辑框4", "2' OR '1'='1");
    type("备注编辑框2", hostile.c_str());
    press("查询按钮6");
    EXPECT_EQ(stored_of("备注", "2' OR '1'='1"), std::vector<std::string>{hostile});
    // Two rows from add_row plus the one added here; the quoted member created no extra row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kaoqinbiao"), "3");
}

}  // namespace
