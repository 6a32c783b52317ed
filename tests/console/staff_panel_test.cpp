// The staff panel through the main window: its controls, placeholders, department and
// position lists, and adding, saving and editing members as a user does.
#include "full_settings_file.h"
#include "staff_window_fixture.h"
#include "text_literals.h"

#include "settings/settings_file.h"
#include "settings/settings_file_read.h"
#include "staff/staff_panel.h"
#include "window_driving.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

// The GBK bytes of a UTF-8 literal, used for the settings file's names and values.
std::string gbk(const std::string& utf8) {
    return utf8_to_gbk(utf8);
}

class staff_panel_test : public staff_window_fixture {
protected:
    // The panel is looked up by object name on every call, so it follows the new window that
    // restart() and open_window() create.
    QGroupBox& panel() {
        auto* found = window->findChild<QGroupBox*>(q("分组框2"));
        EXPECT_TRUE(found);
        return *found;
    }
    // Finds a named control inside the panel; the type defaults to QLineEdit.
    template <typename T = QLineEdit>
    T& control(const char* name) {
        auto* found = panel().findChild<T*>(q(name));
        EXPECT_TRUE(found) << name;
        return *found;
    }
    // toStdString gives UTF-8, which is compared with the UTF-8 literals.
    std::string text(const char* box) { return control(box).text().toStdString(); }
    void type(const char* box, const char* utf8) { control(box).setText(q(utf8)); }
    void click(const char* button) { QTest::mouseClick(&control<QPushButton>(button), Qt::LeftButton); }
    // "添加/修改用户资料", and the wait until it is stored (no service answers here: a
    // look-up that leaving the YY box started fails at once).
    void save() {
        click("查询按钮2");
        wait_until_not_busy();
    }
    // Opens "修改资料" on the row and waits until the record has been rewritten.
    void edit(int row) {
        choose(staff(), row, "修改资料");
        wait_until_not_busy();
    }

    // A stored record of the number, whole, in table order (UTF-8).
    std::vector<std::string> record(const std::string& yy) {
        std::vector<std::string> values;
        for (std::string_view column : staff_columns) {
            std::vector<std::string> of_column = stored(std::string(column), yy);
            EXPECT_EQ(of_column.size(), 1u) << "records of " << yy;
            values.push_back(of_column.empty() ? "<none>" : of_column[0]);
        }
        return values;
    }

    // A window over this one member, its record opened with "修改资料".
    void edit_only(const member& m) {
        // Empties the table so that this member is the only row and edit(0) opens it.
        db().execute("DELETE FROM `" + own_table + "`");
        add_member(m);
        open_window();
        refresh();
        edit(0);
    }

    // Reads the setting under its GBK name from the settings file and converts it back to UTF-8.
    std::string setting(const char* name) { return gbk_to_utf8(read_setting(settings_file_path(), gbk(name))); }
    QStringList items(const char* combo_name) {
        QStringList out;
        auto& combo = control<QComboBox>(combo_name);
        for (int i = 0; i < combo.count(); ++i)
            out << combo.itemText(i);
        return out;
    }
};

TEST_F(staff_panel_test, TheControlsHaveTheirNamesKindsPlacesTextsAndLabels) {
    open_window();
    QGroupBox& p = panel();
    // The panel lies on the first page of the tab widget.
    EXPECT_EQ(p.parentWidget(), window->findChild<QTabWidget*>(q("选择夹1"))->widget(0));
    EXPECT_EQ(p.geometry(), QRect(384, 40, 784, 416));
    EXPECT_TRUE(p.title().isEmpty());
    EXPECT_FALSE(p.isVisible()) << "hidden when the window opens";

    struct expected {
        const char* name;
        const char* kind;
        const char* group;  // the group it lies in; "" for the panel itself
        QRect place;
        const char* text;   // text, title or current text
        const char* label;  // the label naming it; "" for none
    };
    // Places are relative to the parent group; text is the current text, the title or the
    // placeholder, as shown_text reads it.
    const expected controls[] = {
        {"透明标签1", "QLabel", "", {8, 0, 760, 40}, "", ""},
        {"分组框4", "QGroupBox", "", {8, 16, 456, 384}, "基础信息", ""},
        {"分组框3", "QGroupBox", "", {472, 15, 296, 385}, "附加信息", ""},
        {"YY号编辑框", "QLineEdit", "分组框4", {64, 56, 208, 25}, "", "YY号；"},
        {"昵称编辑框", "QLineEdit", "分组框4", {64, 94, 208, 24}, "", "昵称；"},
        {"签名编辑框", "QLineEdit", "分组框4", {64, 131, 208, 25}, "", "签名；"},
        {"性别编辑框", "QLineEdit", "分组框4", {64, 177, 32, 25}, "", "性别；"},
        {"国家编辑框", "QLineEdit", "分组框4", {139, 177, 43, 24}, "", "地区；"},
        {"省编辑框", "QLineEdit", "分组框4", {185, 177, 43, 24}, "", ""},
        {"市编辑框", "QLineEdit", "分组框4", {230, 177, 43, 24}, "", ""},
        {"生日编辑框", "QLineEdit", "分组框4", {163, 214, 109, 25}, "", "生日；"},
        {"年龄编辑框", "QLineEdit", "分组框4", {64, 217, 48, 25}, "", "年龄；"},
        {"个人说明编辑框", "QLineEdit", "分组框4", {64, 261, 352, 52}, "", "说明；"},
        {"图片框1", "QLabel", "分组框4", {291, 60, 128, 112}, "", ""},
        {"查询按钮1", "QPushButton", "分组框4", {160, 328, 160, 32}, "退出", ""},
        {"在线时间编辑框1", "QLineEdit", "分组框3", {73, 25, 48, 25}, "01:00", "在线时间；"},
        {"在线时间编辑框2", "QLineEdit", "分组框3", {145, 24, 48, 25}, "24:00", "-"},
        {"组合框1", "QComboBox", "分组框3", {72, 73, 56, 20}, "", "部门-职位；"},
        {"组合框2", "QComboBox", "分组框3", {144, 72, 56, 20}, "", "-"},
        {"按钮2", "QPushButton", "分组框3", {208, 71, 64, 24}, "添加", ""},
        {"QQ号编辑框1", "QLineEdit", "分组框3", {72, 102, 200, 25}, "填写/修改QQ号", "QQ号；"},
        {"手机号编辑框", "QLineEdit", "分组框3", {72, 134, 200, 25}, "填写/修改手机号", "手机号；"},
        {"微信号编辑框", "QLineEdit", "分组框3", {72, 163, 200, 25}, "填写/修改微信号", "微信号；"},
        {"日期框1", "QDateEdit", "分组框3", {72, 190, 200, 24}, "", "入会时间；"},
        {"地址", "QLineEdit", "分组框3", {72, 227, 202, 25}, "", "地址；"},
        {"审核人编辑框", "QLineEdit", "分组框3", {72, 259, 200, 25}, "", "审核人；"},
        {"备注编辑框1", "QLineEdit", "分组框3", {72, 288, 200, 28}, "", "备注；"},
        {"查询按钮2", "QPushButton", "分组框3", {64, 328, 208, 32}, "添加/修改用户资料", ""},
    };
    for (const expected& e : controls) {
        SCOPED_TRACE(e.name);
        QWidget& c = control<QWidget>(e.name);
        EXPECT_TRUE(c.inherits(e.kind)) << c.metaObject()->className();
        // An empty group means the control's parent is the panel itself.
        EXPECT_EQ(c.parentWidget()->objectName(), *e.group ? q(e.group) : p.objectName());
        EXPECT_EQ(c.geometry(), e.place);
        // The date edit's text depends on its date (today), so only its place and label are
        // checked.
        if (!qobject_cast<QDateEdit*>(&c)) {
            EXPECT_EQ(shown_text(c), q(e.text));
        }
        QStringList labels;
        // Labels are matched to the control through their buddy; a control has either one label or
        // none.
        for (QLabel* caption : p.findChildren<QLabel*>())
            if (caption->buddy() == &c)
                labels << caption->text();
        EXPECT_EQ(labels, *e.label ? QStringList{q(e.label)} : QStringList{});
    }
    EXPECT_FALSE(control("昵称编辑框").isEnabled());
    EXPECT_TRUE(control<QComboBox>("组合框1").isEditable());
    EXPECT_TRUE(control<QComboBox>("组合框2").isEditable());
    EXPECT_EQ(control<QDateEdit>("日期框1").date(), fixed_now().date());
    // The three placeholder boxes start with grey (192, 192, 192) text; the YY box does not.
    for (const char* hinted : {"QQ号编辑框1", "手机号编辑框", "微信号编辑框"})
        EXPECT_EQ(control(hinted).palette().color(QPalette::Text), QColor(192, 192, 192)) << hinted;
    EXPECT_NE(control("YY号编辑框").palette().color(QPalette::Text), QColor(192, 192, 192));
}

TEST_F(staff_panel_test, AddUserShowsThePanelAsItWasAndExitHidesIt) {
    open_window();
    choose(staff(), -1, "添加用户");
    EXPECT_TRUE(panel().isVisible());
    type("YY号编辑框", "123");
    // "退出" only hides the panel: the typed number stays, and nothing is saved.
    click("查询按钮1");
    EXPECT_FALSE(panel().isVisible());
    choose(staff(), -1, "添加用户");
    EXPECT_EQ(text("YY号编辑框"), "123") << "nothing is cleared";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM `" + own_table + "`"), "0") << "nothing is saved";
}

TEST_F(staff_panel_test, APlaceholderGoesOnTheFirstClickAndAFilledNumberStays) {
    add_member({"3001"});
    open_window();
    refresh();
    choose(staff(), -1, "添加用户");

    // QQ on the release of the button, phone and WeChat on the press.
    QLineEdit& qq = control("QQ号编辑框1");
    // The QQ placeholder lasts through the press and goes on the release; the phone and WeChat
    // placeholders go on the press.
    QTest::mousePress(&qq, Qt::LeftButton);
    EXPECT_EQ(qq.text(), q("填写/修改QQ号"));
    QTest::mouseRelease(&qq, Qt::LeftButton);
    EXPECT_EQ(qq.text(), "");
    // Clearing a placeholder also turns the text black.
    EXPECT_EQ(qq.palette().color(QPalette::Text), QColor(Qt::black));
    for (const char* name : {"手机号编辑框", "微信号编辑框"}) {
        QLineEdit& box = control(name);
        QTest::mousePress(&box, Qt::LeftButton);
        EXPECT_EQ(box.text(), "") << name;
        QTest::mouseRelease(&box, Qt::LeftButton);
    }
    // Later clicks keep what was typed.
    qq.setText("555");
    // After the first click, a click no longer clears the box.
    QTest::mouseClick(&qq, Qt::LeftButton);
    EXPECT_EQ(qq.text(), "555");

    // A real number that "修改资料" put there stays on the first click.
    restart();
    open_window();
    refresh();
    // After a restart, "修改资料" fills in the real numbers, and the first click leaves them alone.
    edit(0);
    QLineEdit& filled = control("QQ号编辑框1");
    ASSERT_EQ(filled.text(), "10001");
    QTest::mouseClick(&filled, Qt::LeftButton);
    EXPECT_EQ(filled.text(), "10001");
    QTest::mousePress(&control("手机号编辑框"), Qt::LeftButton);
    EXPECT_EQ(text("手机号编辑框"), "139");
}

TEST_F(staff_panel_test, ReachingAPlaceholderBoxByTabOnlyTurnsItsTextBlack) {
    open_window();
    choose(staff(), -1, "添加用户");
    // The window must be active for the Tab key to move focus.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto& add = control<QPushButton>("按钮2");
    add.setFocus();
    // Tab moves from the add button to the QQ box; focus alone turns its text black but keeps the
    // placeholder, and the phone box stays grey.
    QTest::keyClick(&add, Qt::Key_Tab);
    QLineEdit& qq = control("QQ号编辑框1");
    ASSERT_TRUE(qq.hasFocus());
    EXPECT_EQ(qq.palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(qq.text(), q("填写/修改QQ号"));
    EXPECT_EQ(control("手机号编辑框").palette().color(QPalette::Text), QColor(192, 192, 192));

    // Leaving the YY number box is where the profile look-up starts.
    auto* panel_widget = qobject_cast<staff_panel*>(&panel());
    ASSERT_TRUE(panel_widget);
    // yy_box_left is raised once, with the box's text, when focus leaves the YY box.
    QSignalSpy left(panel_widget, &staff_panel::yy_box_left);
    QLineEdit& yy = control("YY号编辑框");
    yy.setFocus();
    yy.setText("8080");
    qq.setFocus();
    ASSERT_EQ(left.count(), 1);
    EXPECT_EQ(left.at(0).at(0).toString(), "8080");
}

TEST_F(staff_panel_test, ThePanelMovesWithTheMouseOnItsTitleStrip) {
    open_window();
    choose(staff(), -1, "添加用户");
    QWidget& strip = control<QLabel>("透明标签1");
    QWidget& page = *panel().parentWidget();
    // Pressing at (10, 10) and moving to (60, 30) moves the panel by (50, 20), from (384, 40) to
    // (434, 60).
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&strip, QPoint(60, 30));
    EXPECT_EQ(panel().pos(), QPoint(434, 60));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(60, 30));
    // It stays whole inside the page.
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(10, 10));
    // Dragging far past the page clamps the panel so that its whole 784 by 416 stays inside.
    QTest::mouseMove(&strip, QPoint(900, 900));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(900, 900));
    EXPECT_EQ(panel().pos(), QPoint(page.width() - 784, page.height() - 416));
    // Without the button held nothing moves.
    const QPoint before = panel().pos();
    QTest::mouseMove(&strip, QPoint(0, 0));
    EXPECT_EQ(panel().pos(), before);
}

TEST_F(staff_panel_test, AddingADepartmentAndPositionFollowsTheListRule) {
    struct list_case {
        const char* name;
        const char* departments;  // stored before; nullptr: absent
        const char* positions;
        const char* typed_department;
        const char* typed_position;
        const char* departments_after;  // "" for absent
        const char* positions_after;
    };
    // Lists are stored as "，"-prefixed items. A typed text is appended only when no stored item
    // contains it, ignoring Latin case, and an empty text adds nothing, so an absent list stays
    // absent.
    const list_case cases[] = {
        {"absent lists", nullptr, nullptr, "运营", "主持", "，运营", "，主持"},
        {"new items", "，运营", "，主持", "客服", "组长", "，运营，客服", "，主持，组长"},
        {"inside a longer item", "，运营部", "，主持人", "运营", "主持", "，运营部", "，主持人"},
        {"Latin case ignored", "，Abc", "，Host", "aBC", "HOST", "，Abc", "，Host"},
        {"empty texts", "，运营", nullptr, "", "", "，运营", ""},
        {"empty position", nullptr, nullptr, "运营", "", "，运营", ""},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = settings_file_path();
        // Each case starts without a settings file.
        QFile::remove(QString::fromStdString(path));
        if (c.departments) {
            ASSERT_TRUE(write_setting(path, gbk("部门"), gbk(c.departments)));
        }
        if (c.positions) {
            ASSERT_TRUE(write_setting(path, gbk("职位"), gbk(c.positions)));
        }
        open_window();
        choose(staff(), -1, "添加用户");
        control<QComboBox>("组合框1").setEditText(q(c.typed_department));
        control<QComboBox>("组合框2").setEditText(q(c.typed_position));
        click("按钮2");
        EXPECT_EQ(setting("部门"), c.departments_after);
        EXPECT_EQ(setting("职位"), c.positions_after);
        // The combos are refilled from the file, the empty first item selected.
        EXPECT_EQ(items("组合框1"), QString::fromUtf8(c.departments_after).split(q("，"), Qt::KeepEmptyParts));
        EXPECT_EQ(control<QComboBox>("组合框1").currentIndex(), *c.departments_after ? 0 : -1);
        EXPECT_EQ(control<QComboBox>("组合框1").currentText(), "");
        // A restart makes the next window read the file again.
        restart();
    }
}

// A department or position holding "，" would come back as two items: that one is refused
// with a message and stays in its box to be mended, the other is added and the combos are
// refilled. A data.ini that cannot take the addition says "添加失败" and keeps what it held.
TEST_F(staff_panel_test, ATextHoldingTheListSeparatorIsRefusedAloneAndAFailedWriteIsTold) {
    const std::string path = settings_file_path();
    write_setting(path, gbk("职位"), gbk("，主播"));
    open_window();
    choose(staff(), -1, "添加用户");
    // The department holds "，" and is refused with the message; the position is still added.
    control<QComboBox>("组合框1").setEditText(q("销售，客服"));
    control<QComboBox>("组合框2").setEditText(q("组长"));
    click("按钮2");
    EXPECT_EQ(shown, std::vector<std::string>{"部门和职位不能含有“，”|信息："});
    EXPECT_EQ(setting("部门"), "");
    EXPECT_EQ(setting("职位"), "，主播，组长");
    EXPECT_EQ(items("组合框2"), (QStringList{"", q("主播"), q("组长")}));
    EXPECT_EQ(control<QComboBox>("组合框2").currentText(), "");
    // The refused department stays in its box, while the position combo is refilled and set to its
    // empty item.
    EXPECT_EQ(control<QComboBox>("组合框1").currentText(), q("销售，客服"));

    // data.ini as large as a read takes in.
    fill_settings_file_up(path);
    shown.clear();
    control<QComboBox>("组合框1").setEditText(q("销售"));
    click("按钮2");
    EXPECT_EQ(shown, std::vector<std::string>{"添加失败|信息："});
    EXPECT_EQ(setting("部门"), "");
    EXPECT_EQ(setting("职位"), "，主播，组长");
    // The failed write leaves the file at exactly its largest size, with both lists as they were.
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).size(), static_cast<qint64>(max_settings_file_bytes));
}

TEST_F(staff_panel_test, AddWithEmptyTextsStillRefillsTheCombos) {
    open_window();
    // The setting is written after the window has filled the combos, so they stay empty until the
    // add button refills them.
    write_setting(settings_file_path(), gbk("部门"), gbk("，甲，乙"));
    choose(staff(), -1, "添加用户");
    EXPECT_TRUE(items("组合框1").isEmpty()) << "filled when the window opened";
    // Empty texts add nothing to the file, but the combos are still refilled.
    click("按钮2");
    EXPECT_EQ(items("组合框1"), (QStringList{"", q("甲"), q("乙")}));
    EXPECT_EQ(setting("部门"), "，甲，乙");
}

TEST_F(staff_panel_test, SavingTwiceLeavesOneRecordHoldingTheSecondSave) {
    add_member({"4001"});
    add_member({"4002", "twin"});
    add_member({"4002", "twin"});
    open_window();
    refresh();
    choose(staff(), -1, "添加用户");
    type("YY号编辑框", "4100");
    control<QComboBox>("组合框1").setEditText(q("运营"));
    control<QComboBox>("组合框2").setEditText(q("主持"));
    // Clicking the QQ box removes its placeholder so that "123" is a real value; the phone and
    // WeChat boxes are never clicked and are stored as empty.
    QTest::mouseClick(&control("QQ号编辑框1"), Qt::LeftButton);
    type("QQ号编辑框1", "123");
    type("审核人编辑框", "张三");
    type("地址", "北京");
    type("备注编辑框1", "第一次");
    save();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(panel().isVisible()) << "the panel stays open";
    // Never-clicked placeholders are stored as nothing.
    EXPECT_EQ(record("4100"), (std::vector<std::string>{"", "运营", "主持", "4100", "123", "", "", "01:00-24:00",
                                                        "2024年2月3日", "张三", "北京", "第一次", "离线"}));
    EXPECT_EQ(column(staff(), yy_column), (std::vector<std::string>{"4001", "4002", "4002", "4100"}))
        << "shown at once";
    // The saved member is added at the end at once and numbered 4.
    EXPECT_EQ(column(staff(), number_column), (std::vector<std::string>{"1", "2", "3", "4"}));

    type("备注编辑框1", "第二次");
    type("在线时间编辑框1", "09:00");
    // Saving the same number again rewrites its record; "09:00" and "24:00" are stored as
    // "09:00-24:00".
    save();
    EXPECT_EQ(stored("备注", "4100"), std::vector<std::string>{"第二次"});
    EXPECT_EQ(stored("在线时间", "4100"), std::vector<std::string>{"09:00-24:00"});
    wait_for_refreshes();
    EXPECT_EQ(column(staff(), yy_column), (std::vector<std::string>{"4001", "4002", "4002", "4100"}));

    // A number with two records keeps one: the panel's.
    type("YY号编辑框", "4002");
    // 4002 had two records and keeps one, holding the panel's values; after the reload it is
    // listed last.
    save();
    EXPECT_EQ(stored("备注", "4002"), std::vector<std::string>{"第二次"});
    wait_for_refreshes();
    EXPECT_EQ(column(staff(), yy_column), (std::vector<std::string>{"4001", "4100", "4002"}));
}

TEST_F(staff_panel_test, AFailedSaveKeepsTheOldRecordAndSaysSo) {
    add_member({"4201", "旧", "在线", "旧备注"});
    open_window();
    refresh();
    choose(staff(), -1, "添加用户");
    type("YY号编辑框", "4201");
    // 300 characters exceed the column, so the server refuses the save.
    type("备注编辑框1", std::string(300, 'x').c_str());  // longer than the column
    save();
    EXPECT_EQ(shown, std::vector<std::string>{"添加失败|信息："});
    EXPECT_EQ(stored("备注", "4201"), std::vector<std::string>{"旧备注"});
    EXPECT_EQ(stored("状态", "4201"), std::vector<std::string>{"在线"});
    // A failed save adds no row.
    EXPECT_EQ(column(staff(), yy_column), std::vector<std::string>{"4201"}) << "no row for a failed save";
}

TEST_F(staff_panel_test, EditFillsThePanelAndRewritesTheRecordAtOnce) {
    add_member({"5001"});
    member m{"5002", "老昵称", "在线", "备注"};
    m.online_hours = "08:00-12:00";
    add_member(m);
    add_member({"5003"});
    open_window();
    refresh();
    // What the list shows the moment the rewritten row is put in, before any reload.
    std::vector<std::string> numbers_shown, yy_shown;
    // Captures the list at the first insert: the rewritten 5002 is appended at the end, and the
    // others keep their old numbers.
    QObject::connect(&staff().rows(), &QAbstractItemModel::rowsInserted, window.get(), [&] {
        if (numbers_shown.empty()) {
            numbers_shown = column(staff(), number_column);
            yy_shown = column(staff(), yy_column);
        }
    });
    edit(1);
    EXPECT_TRUE(panel().isVisible());
    const std::pair<const char*, const char*> boxes[] = {
        {"昵称编辑框", "老昵称"}, {"YY号编辑框", "5002"},       {"QQ号编辑框1", "10001"},     {"微信号编辑框", "wx"},
        {"手机号编辑框", "139"},  {"在线时间编辑框1", "08:00"}, {"在线时间编辑框2", "12:00"}, {"审核人编辑框", "审核"},
        {"地址", "某地"},         {"备注编辑框1", "备注"},
    };
    for (const auto& [box, value] : boxes)
        EXPECT_EQ(text(box), value) << box;
    EXPECT_EQ(control<QComboBox>("组合框1").currentText(), q("部门"));
    EXPECT_EQ(control<QComboBox>("组合框2").currentText(), q("职位"));
    // The stored "2023年5月6日" is read into the date box.
    EXPECT_EQ(control<QDateEdit>("日期框1").date(), QDate(2023, 5, 6));

    // Rewritten before anything is changed: the status becomes "离线".
    EXPECT_EQ(record("5002"),
              (std::vector<std::string>{"老昵称", "部门", "职位", "5002", "10001", "wx", "139", "08:00-12:00",
                                        "2023年5月6日", "审核", "某地", "备注", "离线"}));
    // The rewrite puts 5002 at the end of the list before any reload.
    EXPECT_EQ(yy_shown, (std::vector<std::string>{"5001", "5003", "5002"}));
    EXPECT_EQ(numbers_shown, (std::vector<std::string>{"1", "3", "3"}))
        << "the others keep their numbers until the reload";
    EXPECT_TRUE(shown.empty());
    wait_for_refreshes();

    // The user's changes are stored by "添加/修改用户资料".
    type("备注编辑框1", "改过");
    save();
    EXPECT_EQ(stored("备注", "5002"), std::vector<std::string>{"改过"});
}

TEST_F(staff_panel_test, EditSplitsTheOnlineHoursAndKeepsWhatItCannotSplit) {
    struct hours_case {
        const char* stored;
        const char* from;
        const char* to;
        const char* after_edit;  // stored by the rewrite
    };
    // The hours are split at the first and the last "-" ("8-9-10" gives "8" and "10"); text
    // without "-" leaves both boxes empty, and the rewrite stores the stored text unchanged.
    const hours_case cases[] = {
        {"01:00-24:00", "01:00", "24:00", "01:00-24:00"},
        {"0800", "", "", "0800"},
        {"8-9-10", "8", "10", "8-9-10"},
        {"", "", "", ""},
    };
    for (const hours_case& c : cases) {
        SCOPED_TRACE(c.stored);
        member m{"5101"};
        m.online_hours = c.stored;
        edit_only(m);
        EXPECT_EQ(text("在线时间编辑框1"), c.from);
        EXPECT_EQ(text("在线时间编辑框2"), c.to);
        EXPECT_EQ(stored("在线时间", "5101"), std::vector<std::string>{c.after_edit});
        // Typed over by the user, the boxes are what is stored.
        QTest::keyClicks(&control("在线时间编辑框2"), "5");
        save();
        EXPECT_EQ(stored("在线时间", "5101"), std::vector<std::string>{std::string(c.from) + "-" + c.to + "5"});
        restart();
    }
}

TEST_F(staff_panel_test, EditKeepsAJoinDateThatIsNoDate) {
    struct join_case {
        const char* stored;
        QDate shown;                  // in the date box
        std::optional<QDate> chosen;  // chosen by the user before saving
        const char* after_edit;       // stored by the rewrite
        const char* after_save;
    };
    const QDate today = fixed_now().date();
    // Dates in Y年M月D日 form, with or without leading zeros, are shown and rewritten without zeros.
    // Any other text, "2023年2月30日" included, shows today and stays stored until the user picks a
    // date.
    const join_case cases[] = {
        {"2023年5月6日", {2023, 5, 6}, std::nullopt, "2023年5月6日", "2023年5月6日"},
        {"2023年05月06日", {2023, 5, 6}, std::nullopt, "2023年5月6日", "2023年5月6日"},
        {"", today, std::nullopt, "", ""},
        {"2023-05-06", today, std::nullopt, "2023-05-06", "2023-05-06"},
        {"2023年2月30日", today, std::nullopt, "2023年2月30日", "2023年2月30日"},
        {"去年", today, QDate(2022, 1, 2), "去年", "2022年1月2日"},
        {"2023年5月6日", {2023, 5, 6}, QDate(2021, 12, 31), "2023年5月6日", "2021年12月31日"},
    };
    for (const join_case& c : cases) {
        SCOPED_TRACE(c.stored);
        member m{"5201"};
        m.joined = c.stored;
        edit_only(m);
        EXPECT_EQ(control<QDateEdit>("日期框1").date(), c.shown);
        EXPECT_EQ(stored("入会时间", "5201"), std::vector<std::string>{c.after_edit});
        if (c.chosen)
            control<QDateEdit>("日期框1").setDate(*c.chosen);
        save();
        EXPECT_EQ(stored("入会时间", "5201"), std::vector<std::string>{c.after_save});
        restart();
    }
}

// Online hours and a join date that the boxes cannot show are kept for the record they
// were read from, and for it alone: once the panel holds another member ("添加用户",
// "修改资料" on another row, another number typed into the YY box), what is stored is
// what the boxes show.
TEST_F(staff_panel_test, KeptTextsStayWithTheRecordTheyCameFrom) {
    struct carry_case {
        const char* title;
        const char* saved_yy;  // whose record the save writes
        // Makes the panel hold a member other than 5501 before the save.
        std::function<void()> hold_another_member;
    };
    const carry_case cases[] = {
        {"add user", "5509",
         [this] {
             choose(staff(), -1, "添加用户");
             type("YY号编辑框", "5509");
         }},
        {"edit another row", "5502", [this] { edit(row_of(staff(), "5502")); }},
        {"another number typed", "5509",
         [this] {
             control("YY号编辑框").clear();
             QTest::keyClicks(&control("YY号编辑框"), "5509");
         }},
    };
    for (const carry_case& c : cases) {
        SCOPED_TRACE(c.title);
        member kept{"5501"};
        kept.online_hours = "0800";
        kept.joined = "去年";
        member plain{"5502"};
        plain.online_hours = "09:00-10:00";
        plain.joined = "2023年5月6日";
        add_member(kept);
        add_member(plain);
        open_window();
        refresh();
        // After opening 5501, its hours and join date cannot fit the boxes and are still stored as
        // they were.
        edit(row_of(staff(), "5501"));
        ASSERT_EQ(stored("在线时间", "5501"), std::vector<std::string>{"0800"});
        ASSERT_EQ(stored("入会时间", "5501"), std::vector<std::string>{"去年"});
        wait_for_refreshes();

        c.hold_another_member();
        // What the boxes show, with the date formatted by duty_date_text, is what the save must
        // store for the other member.
        const std::string hours_shown = text("在线时间编辑框1") + "-" + text("在线时间编辑框2");
        const std::string date_shown = gbk_to_utf8(duty_date_text(control<QDateEdit>("日期框1").date()));
        save();
        EXPECT_EQ(stored("在线时间", c.saved_yy), std::vector<std::string>{hours_shown});
        EXPECT_EQ(stored("入会时间", c.saved_yy), std::vector<std::string>{date_shown});
        EXPECT_EQ(stored("在线时间", "5501"), std::vector<std::string>{"0800"}) << "the first member keeps its own";
        wait_for_refreshes();
        restart();
        // The table is emptied after each case, so the next case's add_member calls do not add
        // second records.
        db().execute("DELETE FROM `" + own_table + "`");
    }
}

TEST_F(staff_panel_test, EditNeedsASelectedRow) {
    add_member({"5301", "n", "在线"});
    open_window();
    refresh();
    // Without a selected row, the panel stays hidden and the record is not rewritten.
    choose(staff(), -1, "修改资料");
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(stored("状态", "5301"), std::vector<std::string>{"在线"});
    EXPECT_TRUE(shown.empty());
}

TEST_F(staff_panel_test, AFailedEditKeepsTheRecordAndSaysSo) {
    add_member({"5401", "n", "在线"});
    open_window();
    refresh();
    // The trigger refuses every insert; the record must survive the failed rewrite, so the delete
    // that comes before the insert is rolled back.
    db().execute("CREATE TRIGGER refuse_inserts BEFORE INSERT ON `" + own_table +
                 "` FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    edit(0);
    EXPECT_EQ(shown, std::vector<std::string>{"修改失败|信息："});
    EXPECT_EQ(stored("状态", "5401"), std::vector<std::string>{"在线"}) << "the delete was rolled back";
    // The row is still listed after the failed rewrite.
    EXPECT_EQ(column(staff(), yy_column), std::vector<std::string>{"5401"});
}

}  // namespace
