#include "ui/report_list.h"

#include "platform/qt_text.h"
#include "text/encoding.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::vector<report_column> three_columns() {
    return {{"编号"_gbk, 40}, {"名字"_gbk, 100}, {"地址"_gbk, 0}};
}

report_cells row(std::initializer_list<const char*> utf8) {
    report_cells cells;
    for (const char* text : utf8)
        cells.push_back(utf8_to_gbk(text));
    return cells;
}

std::vector<std::string> column_of(const report_model& model, std::size_t column) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < model.row_count(); ++i)
        values.push_back(gbk_to_utf8(model.cell(i, column)));
    return values;
}

std::vector<bool> ticks_of(const report_model& model) {
    std::vector<bool> ticks;
    for (std::size_t i = 0; i < model.row_count(); ++i)
        ticks.push_back(model.is_ticked(i));
    return ticks;
}

class report_list_test : public ::testing::Test {
protected:
    report_list_test() : view(three_columns(), true) {
        view.resize(400, 300);
        view.show();
        model().set_rows({row({"1", "甲", "a"}), row({"2", "乙", "b"}), row({"3", "丙", "c"}), row({"4", "丁", "d"})});
    }
    report_model& model() { return view.rows(); }

    report_list view;
};

TEST_F(report_list_test, ShowsGbkCellsAndTitlesAsText) {
    EXPECT_EQ(model().data(model().index(1, 1), Qt::DisplayRole).toString(), QString::fromUtf8("乙"));
    EXPECT_EQ(model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("地址"));
    EXPECT_EQ(model().data(model().index(0, 0), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(model().data(model().index(0, 1), Qt::CheckStateRole).isValid()) << "one tick box per row";
    model().append_row(row({"5"}));
    EXPECT_EQ(model().cell(4, 2), "") << "missing cells read as empty";
    EXPECT_EQ(model().data(model().index(4, 2), Qt::DisplayRole).toString(), "");
}

TEST_F(report_list_test, TheModelsWidthsHoldThroughNewRowsAndTheUsersDrag) {
    const int widths[] = {40, 100, 0};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(view.header()->sectionSize(c), widths[c]) << c;
    EXPECT_FALSE(view.header()->isSectionHidden(2)) << "a width of 0 keeps the column";
    view.header()->resizeSection(1, 130);  // as a drag of the column's edge does
    EXPECT_EQ(model().columns()[1].width, 130);
    model().set_rows({row({"9", "x", "y"})});
    EXPECT_EQ(view.header()->sectionSize(1), 130);
    EXPECT_EQ(view.header()->sectionSize(2), 0);
    model().set_column_width(2, 60);
    EXPECT_EQ(view.header()->sectionSize(2), 60);
}

TEST_F(report_list_test, ColumnsAreInsertedAndRemovedWithTheirCellsAndWidths) {
    model().insert_column(1, {"新"_gbk, 70});
    EXPECT_EQ(model().titles(), (std::vector<std::string>{"编号"_gbk, "新"_gbk, "名字"_gbk, "地址"_gbk}));
    EXPECT_EQ(column_of(model(), 1), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(column_of(model(), 2), (std::vector<std::string>{"甲", "乙", "丙", "丁"}));
    EXPECT_EQ(view.header()->sectionSize(1), 70);
    EXPECT_EQ(view.header()->sectionSize(2), 100);
    model().insert_column(99, {"尾"_gbk, 30});  // past the end: appended
    EXPECT_EQ(model().columns().back().title, "尾"_gbk);
    model().set_cell(0, 4, "z");
    EXPECT_EQ(model().cell(0, 4), "z");

    model().remove_column(2);
    EXPECT_EQ(model().titles(), (std::vector<std::string>{"编号"_gbk, "新"_gbk, "地址"_gbk, "尾"_gbk}));
    EXPECT_EQ(column_of(model(), 2), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(view.header()->sectionSize(2), 0);
    EXPECT_EQ(view.header()->sectionSize(3), 30);
}

TEST_F(report_list_test, TickedRowsLeaveInOrderAndTheRestRenumber) {
    struct tick_case {
        std::vector<bool> ticked;
        std::vector<std::string> taken;  // names
        std::vector<std::string> left;
    };
    const tick_case cases[] = {
        {{false, false, false, false}, {}, {"甲", "乙", "丙", "丁"}},
        {{true, true, false, true}, {"甲", "乙", "丁"}, {"丙"}},  // neighbours in a row
        {{false, true, false, true}, {"乙", "丁"}, {"甲", "丙"}},
        {{true, true, true, true}, {"甲", "乙", "丙", "丁"}, {}},
    };
    for (const tick_case& c : cases) {
        model().set_rows({row({"1", "甲"}), row({"2", "乙"}), row({"3", "丙"}), row({"4", "丁"})});
        for (std::size_t i = 0; i < c.ticked.size(); ++i)
            model().set_ticked(i, c.ticked[i]);
        std::vector<std::string> taken;
        for (const report_cells& cells : model().take_ticked_rows())
            taken.push_back(gbk_to_utf8(cells[1]));
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(column_of(model(), 1), c.left);
        EXPECT_EQ(ticks_of(model()), std::vector<bool>(c.left.size(), false));
        model().renumber();
        std::vector<std::string> numbers;
        for (std::size_t i = 1; i <= c.left.size(); ++i)
            numbers.push_back(std::to_string(i));
        EXPECT_EQ(column_of(model(), 0), numbers);
    }
}

TEST_F(report_list_test, TickAllInvertAndNewRowsClearTheTicks) {
    model().set_ticked(2, true);
    model().invert_ticks();
    EXPECT_EQ(ticks_of(model()), (std::vector<bool>{true, true, false, true}));
    model().tick_all();
    EXPECT_EQ(ticks_of(model()), (std::vector<bool>{true, true, true, true}));
    model().set_rows({row({"1"}), row({"2"})});
    EXPECT_EQ(ticks_of(model()), (std::vector<bool>{false, false}));
}

TEST_F(report_list_test, AClickOnTheTickBoxTicksTheRow) {
    const QModelIndex cell = model().index(1, 0);
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.rect = view.visualRect(cell);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box = view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(ticks_of(model()), (std::vector<bool>{false, true, false, false}));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(ticks_of(model()), (std::vector<bool>{false, false, false, false}));
}

TEST_F(report_list_test, ARightClickSelectsTheRowUnderThePointerOrNone) {
    QSignalSpy asked(&view, &QWidget::customContextMenuRequested);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, view.visualRect(model().index(2, 1)).center());
    EXPECT_EQ(view.selected_row(), 2);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(5, view.viewport()->height() - 5));
    EXPECT_EQ(view.selected_row(), -1);
    view.select_row(3);
    EXPECT_EQ(view.selected_row(), 3);
    model().set_rows({});
    EXPECT_EQ(view.selected_row(), -1) << "new rows, no selection";
}

TEST_F(report_list_test, HoldsSixtyFiveThousandRows) {
    std::vector<report_cells> rows;
    for (int i = 0; i < 65536; ++i)
        rows.push_back({std::to_string(i + 1), "n" + std::to_string(i), ""});
    model().set_rows(std::move(rows));
    EXPECT_EQ(view.model()->rowCount(), 65536);
    view.scrollToBottom();
    QApplication::processEvents();
    const QRect last = view.visualRect(model().index(65535, 1));
    EXPECT_TRUE(view.viewport()->rect().contains(last.center())) << last.y();
    EXPECT_EQ(view.indexAt(last.center()).row(), 65535);
}

}  // namespace
