/*
 * Tests that a report_list view and its report_model stay in step. Column widths set in the model
 * become header section sizes, and a header resize writes back into the model. Inserted and
 * removed columns carry their cells and widths. A click on a row's check indicator toggles its
 * tick, and a right click selects the row under the pointer or none. 65536 rows scroll to the end.
 * Each test starts from three_columns() and four_rows().
 */
#include "ui/report_list.h"

#include "report_rows.h"
#include "text/encoding.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class report_list_test : public ::testing::Test {
protected:
    // The view is sized and shown so that visualRect, indexAt and mouse clicks in the tests work
    // on real geometry.
    report_list_test() : view(three_columns(), true) {
        view.resize(400, 300);
        view.show();
        model().set_rows(four_rows());
    }
    report_model& model() { return view.rows(); }

    report_list view;
};

TEST_F(report_list_test, TheModelsWidthsHoldThroughNewRowsAndTheUsersDrag) {
    const int widths[] = {40, 100, 0};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(view.header()->sectionSize(c), widths[c]) << c;
    EXPECT_FALSE(view.header()->isSectionHidden(2)) << "a width of 0 keeps the column";
    view.header()->resizeSection(1, 130);  // as a drag of the column's edge does
    EXPECT_EQ(model().columns()[1].width, 130);
    // set_rows replaces every row, yet the dragged width of 130 and the width of 0 both survive
    // it.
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
    // Column 4 is the appended "尾"; row 0 takes a value there.
    model().set_cell(0, 4, "z");
    EXPECT_EQ(model().cell(0, 4), "z");

    // Removing "名字" shifts "地址" into index 2, with its cells a to d and its width of 0, and "尾"
    // into index 3 with its width of 30.
    model().remove_column(2);
    EXPECT_EQ(model().titles(), (std::vector<std::string>{"编号"_gbk, "新"_gbk, "地址"_gbk, "尾"_gbk}));
    EXPECT_EQ(column_of(model(), 2), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(view.header()->sectionSize(2), 0);
    EXPECT_EQ(view.header()->sectionSize(3), 30);
}

TEST_F(report_list_test, AClickOnTheTickBoxTicksTheRow) {
    const QModelIndex cell = model().index(1, 0);
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.rect = view.visualRect(cell);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    // The indicator's rect comes from the current style, so the click lands on the tick box
    // wherever that style draws it; a second click on the same point unticks it.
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
    // Five pixels above the viewport's bottom edge lies below the four rows, so no row is under
    // the pointer and the selection becomes -1.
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
    // Lets the scroll and the layout settle before the last row's geometry is read.
    QApplication::processEvents();
    const QRect last = view.visualRect(model().index(65535, 1));
    EXPECT_TRUE(view.viewport()->rect().contains(last.center())) << last.y();
    EXPECT_EQ(view.indexAt(last.center()).row(), 65535);
}

}  // namespace
