/*
 * Checks report_model without any view. Its cells hold GBK bytes and come out as QString text.
 * Column 0 carries each row's tick box. Ticking, taking the ticked rows and renumbering change the
 * rows in place. Each test starts from four_rows() over three_columns().
 */
#include "models/report_model.h"

#include "report_rows.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

// The model alone: no view, no widgets.
class report_model_test : public ::testing::Test {
protected:
    // The rows are set in the constructor, so every test starts from a fresh model holding the
    // same four rows.
    report_model_test() { model().set_rows(four_rows()); }
    report_model& model() { return model_; }

    report_model model_{three_columns(), true};
};

TEST_F(report_model_test, ShowsGbkCellsAndTitlesAsText) {
    EXPECT_EQ(model().data(model().index(1, 1), Qt::DisplayRole).toString(), QString::fromUtf8("乙"));
    EXPECT_EQ(model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("地址"));
    EXPECT_EQ(model().data(model().index(0, 0), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(model().data(model().index(0, 1), Qt::CheckStateRole).isValid()) << "one tick box per row";
    // The appended row becomes row 4, after the four set rows, and only its first cell is given.
    model().append_row(row({"5"}));
    EXPECT_EQ(model().cell(4, 2), "") << "missing cells read as empty";
    EXPECT_EQ(model().data(model().index(4, 2), Qt::DisplayRole).toString(), "");
}

TEST_F(report_model_test, TickedRowsLeaveInOrderAndTheRestRenumber) {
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
        // Each case rebuilds the four rows, because take_ticked_rows removes the rows it returns.
        model().set_rows({row({"1", "甲"}), row({"2", "乙"}), row({"3", "丙"}), row({"4", "丁"})});
        for (std::size_t i = 0; i < c.ticked.size(); ++i)
            model().set_ticked(i, c.ticked[i]);
        std::vector<std::string> taken;
        // Taken rows come back in their original order; the rows left keep their order and lose
        // every tick.
        for (const report_cells& cells : model().take_ticked_rows())
            taken.push_back(gbk_to_utf8(cells[1]));
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(column_of(model(), 1), c.left);
        EXPECT_EQ(ticks_of(model()), std::vector<bool>(c.left.size(), false));
        // renumber rewrites column 0 as 1, 2, 3 over the rows left; for example, after rows 0, 1
        // and 3 are taken, the row holding "丙" gets "1".
        model().renumber();
        std::vector<std::string> numbers;
        for (std::size_t i = 1; i <= c.left.size(); ++i)
            numbers.push_back(std::to_string(i));
        EXPECT_EQ(column_of(model(), 0), numbers);
    }
}

TEST_F(report_model_test, TickAllInvertAndNewRowsClearTheTicks) {
    // Inverting after ticking row 2 ticks every row except that one; tick_all then ticks row 2 as
    // well, and set_rows clears all ticks.
    model().set_ticked(2, true);
    model().invert_ticks();
    EXPECT_EQ(ticks_of(model()), (std::vector<bool>{true, true, false, true}));
    model().tick_all();
    EXPECT_EQ(ticks_of(model()), (std::vector<bool>{true, true, true, true}));
    model().set_rows({row({"1"}), row({"2"})});
    EXPECT_EQ(ticks_of(model()), (std::vector<bool>{false, false}));
}

}  // namespace
