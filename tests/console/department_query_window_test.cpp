// "部门查询": the window of the search over the staff list's rows, opened from the staff
// list's menu.
#include "staff_window_fixture.h"
#include "text_literals.h"

#include "queries/department_query.h"
#include "queries/department_query_window.h"
#include "window_driving.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace {

// One staff record with the values the search looks at; the rest fixed (UTF-8).
struct person {
    std::string yy;
    std::string nickname;
    std::string department = "技术部";
    std::string position = "主持";
    std::string reviewer = "张三";
};

class department_window_test : public staff_window_fixture {
protected:
    void add_person(const person& p) {
        db_connection* c = db().connection();
        db().execute("INSERT INTO `" + own_table + "` VALUES (" + sql_value_utf8(c, p.nickname) + ", " +
                     sql_value_utf8(c, p.department) + ", " + sql_value_utf8(c, p.position) + ", " +
                     sql_value_utf8(c, p.yy) + ", 'qq', 'wx', '139', '08:00-12:00', '2023年5月6日', " +
                     sql_value_utf8(c, p.reviewer) + ", '某地', '备注', '离线')");
    }

    // The window that "部门查询" opens.
    department_query_window& open_query() {
        choose(staff(), -1, "部门查询");
        auto* found = window->findChild<department_query_window*>();
        EXPECT_TRUE(found);
        EXPECT_TRUE(found->isVisible());
        return *found;
    }

    // Searches as a user does and waits until the search has ended.
    void search(department_query_window& w, int condition_item, const std::string& text_utf8) {
        combo(w).setCurrentIndex(condition_item);
        type_into(w, "编辑框1", utf8_to_gbk(text_utf8));
        press(w);
    }
    void press(department_query_window& w) {
        click(w, "按钮1");
        wait_for_background_work();  // every search has ended
    }

    static QComboBox& combo(department_query_window& w) { return *w.findChild<QComboBox*>(q("组合框1")); }
    static QLineEdit& text_box(department_query_window& w) { return *w.findChild<QLineEdit*>(q("编辑框1")); }
    static std::vector<std::string> found_column(department_query_window& w, staff_column c) {
        return column(w.results(), c);
    }
};

TEST_F(department_window_test, TheWindowsControlsAndItsFirstState) {
    open_window();
    department_query_window& w = open_query();
    EXPECT_EQ(w.windowTitle(), q("部门查询"));
    EXPECT_EQ(w.size(), QSize(1211, 569));
    EXPECT_EQ(w.pos(), QPoint(50, 50));
    EXPECT_EQ(QApplication::activeModalWidget(), &w) << "the console waits while it is open";

    const struct {
        const char* name;
        QRect place;
        const char* text;
    } controls[] = {
        {"编辑框1", {8, 16, 168, 24}, "请输入要查询的内容"},
        {"按钮1", {192, 16, 104, 24}, "查询"},
        {"透明标签1", {328, 16, 56, 24}, "查询条件"},
        {"组合框1", {400, 16, 120, 20}, "昵称"},
        {"超级列表框1", {8, 64, 1192, 472}, ""},
    };
    for (const auto& c : controls) {
        auto* control = w.findChild<QWidget*>(q(c.name));
        ASSERT_TRUE(control) << c.name;
        EXPECT_EQ(control->geometry(), c.place) << c.name;
        EXPECT_EQ(shown_text(*control), q(c.text)) << c.name;
    }
    QStringList items;
    for (int i = 0; i < combo(w).count(); ++i)
        items << combo(w).itemText(i);
    EXPECT_EQ(items, q("昵称 部门 职位 考核人").split(' '));
    EXPECT_EQ(combo(w).currentIndex(), 0);
    EXPECT_EQ(w.results().rows().titles(), window->staff_titles());
    EXPECT_EQ(w.results().rows().row_count(), 0u);

    // The hint is grey text of the box; the focus turns it black and leaves it there.
    EXPECT_EQ(text_box(w).palette().color(QPalette::Text), QColor(192, 192, 192));
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&text_box(w), &focus);
    EXPECT_EQ(text_box(w).palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(text_box(w).text(), q("请输入要查询的内容"));
    QTest::mouseClick(&text_box(w), Qt::LeftButton);
    EXPECT_EQ(text_box(w).text(), q("请输入要查询的内容")) << "a click does not clear it either";

    // Closing discards everything; the next opening starts afresh.
    combo(w).setCurrentIndex(2);
    type_into(w, "编辑框1", "x");
    w.close();
    QTRY_VERIFY(!window->findChild<department_query_window*>());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    department_query_window& again = open_query();
    EXPECT_EQ(text_box(again).text(), q("请输入要查询的内容"));
    EXPECT_EQ(combo(again).currentIndex(), 0);
}

TEST_F(department_window_test, EachConditionSearchesItsColumnIgnoringLatinCase) {
    add_person({"1001", "ABC", "技术部", "主持", "张三"});
    add_person({"1002", "小红", "运营部", "管理", "李四"});
    add_person({"1003", "xAbcx", "技术部", "管理", ""});
    add_person({"1004", "小明", "客服部", "考核", "李五"});
    open_window();
    refresh();
    department_query_window& w = open_query();
    const struct {
        int item;
        const char* text;
        std::vector<std::string> numbers;
    } cases[] = {
        {0, "abc", {"1001", "1003"}},
        {1, "技术", {"1001", "1003"}},
        {2, "管理", {"1002", "1003"}},
        {3, "李", {"1002", "1004"}},        // "考核人" searches "审核人/考核人"
        {3, "", {"1001", "1002", "1004"}},  // an empty text: every filled reviewer
        {2, "考核", {"1004"}},
        {0, "无此人", {}},
        {0, "请输入要查询的内容", {}},  // the hint is searched for as it stands
    };
    for (const auto& c : cases) {
        search(w, c.item, c.text);
        EXPECT_EQ(found_column(w, yy_column), c.numbers) << c.item << " " << c.text;
        std::vector<std::string> numbering;
        for (std::size_t i = 1; i <= c.numbers.size(); ++i)
            numbering.push_back(std::to_string(i));
        EXPECT_EQ(found_column(w, number_column), numbering) << c.text;
    }
    // A found row carries the staff row's values.
    search(w, 0, "小红");
    ASSERT_EQ(w.results().rows().row_count(), 1u);
    report_cells expected = staff().rows().row(static_cast<std::size_t>(row_of(staff(), "1002")));
    expected[number_column] = "1";
    EXPECT_EQ(w.results().rows().row(0), expected);
}

TEST_F(department_window_test, AConditionNoTitleHoldsSearchesTheRowNumbers) {
    for (int i = 1; i <= 25; ++i)
        add_person({std::to_string(1000 + i), "m" + std::to_string(i)});
    open_window();
    refresh();
    ASSERT_EQ(staff().rows().row_count(), 25u);
    department_query_window& w = open_query();

    combo(w).setEditText(q("无此列"));
    type_into(w, "编辑框1", "1");
    press(w);
    const std::vector<std::string> expected = {"1", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "21"};
    std::vector<std::string> matched;
    for (std::size_t i = 0; i < w.results().rows().row_count(); ++i) {
        const std::string yy = w.results().rows().cell(i, yy_column);
        matched.push_back(staff().rows().cell(static_cast<std::size_t>(row_of(staff(), yy)), number_column));
    }
    EXPECT_EQ(matched, expected);
    EXPECT_EQ(found_column(w, number_column).back(), "12");

    // An empty condition is held by every title: the row numbers again, all of them.
    combo(w).setEditText({});
    type_into(w, "编辑框1", "");
    press(w);
    EXPECT_EQ(w.results().rows().row_count(), 25u);
}

TEST_F(department_window_test, ASearchUsesTheRowsOfItsPressAndALaterPressReplacesIt) {
    add_person({"1001", "甲"});
    add_person({"1002", "乙"});
    open_window();
    refresh();
    department_query_window& w = open_query();

    // A search for "甲" waits until the test lets it go.
    std::mutex mutex;
    std::condition_variable changed;
    bool held = true;
    w.set_search([&](const auto& titles, const auto& rows, const auto& condition, const auto& text) {
        if (text == "甲"_gbk) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !held; });
        }
        return department_query_rows(titles, rows, condition, text);
    });
    const auto let_it_go = [&] {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        changed.notify_all();
    };
    // Whatever fails below, no search is left waiting.
    const std::unique_ptr<void, std::function<void(void*)>> release_at_end(&held, [&](void*) { let_it_go(); });

    type_into(w, "编辑框1", "甲"_gbk);
    click(w, "按钮1");
    // The list is reloaded meanwhile: the search still sees the rows of its press.
    staff().rows().set_rows({});
    let_it_go();
    QTRY_COMPARE_WITH_TIMEOUT(w.results().rows().row_count(), std::size_t(1), 10000);
    EXPECT_EQ(found_column(w, yy_column), std::vector<std::string>{"1001"});

    // Two presses: the later one's rows stand, also when the earlier search ends last.
    refresh();
    {
        std::lock_guard lock(mutex);
        held = true;
    }
    click(w, "按钮1");  // "甲", held back
    type_into(w, "编辑框1", "乙"_gbk);
    click(w, "按钮1");
    QTRY_COMPARE_WITH_TIMEOUT(found_column(w, yy_column), std::vector<std::string>{"1002"}, 10000);
    EXPECT_EQ(found_column(w, yy_column), std::vector<std::string>{"1002"}) << "before the earlier search ended";
    let_it_go();
    wait_for_background_work();  // every search has ended
    EXPECT_EQ(found_column(w, yy_column), std::vector<std::string>{"1002"});
    EXPECT_EQ(found_column(w, number_column), std::vector<std::string>{"1"});
}

}  // namespace
