// The sparse cells of a sheet when places are written again, in any order: each place
// reads as the last cell written there, and overwritten cells leave no entries behind.

#include "office/sheet_cells.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using place = std::pair<int, int>;  // column, row

struct writes {
    const char* name;
    std::vector<place> places;  // in the order they are written
};

std::vector<writes> cases_of_writes() {
    std::vector<writes> cases;
    auto& in_order = cases.emplace_back(writes{"row by row, left to right", {}}).places;
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
            in_order.push_back({column, row});
    cases.push_back({"one place again and again", std::vector<place>(5000, {3, 7})});
    auto& one_row = cases.emplace_back(writes{"a row of 256 cells written 200 times", {}}).places;
    for (int copy = 0; copy < 200; ++copy)
        for (int column = 1; column <= 256; ++column)
            one_row.push_back({column, 1});
    auto& bottom_up = cases.emplace_back(writes{"rows from the bottom up", {}}).places;
    for (int row = 300; row >= 1; --row)
        for (int column = 1; column <= 3; ++column)
            bottom_up.push_back({column, row});
    auto& corners = cases.emplace_back(writes{"the first and the last place in turn", {}}).places;
    for (int i = 0; i < 3000; ++i)
        corners.push_back(i % 2 ? place{256, 65536} : place{1, 1});
    auto& scattered = cases.emplace_back(writes{"scattered, many places written again", {}}).places;
    for (int i = 0; i < 20000; ++i)
        scattered.push_back({1 + i * 7 % 20, 1 + i * 7919 % 500});
    return cases;
}

TEST(SheetCells, LastCellWrittenAtAPlaceStands) {
    for (const writes& c : cases_of_writes()) {
        SCOPED_TRACE(c.name);
        sheet_cells cells;
        std::map<place, std::string> last;  // the text written last at each place
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            const auto [column, row] = c.places[i];
            cells.add(column, row, std::to_string(i));
            last[c.places[i]] = std::to_string(i);
        }
        const auto expect_last_texts = [&] {
            for (const auto& [at, text] : last)
                ASSERT_EQ(cells.text(at.first, at.second), text) << at.first << "," << at.second;
            EXPECT_EQ(cells.text(2, 2000), "");
            const sheet_rows rows = cells.rows();
            for (const auto& [at, text] : last)
                ASSERT_EQ(rows.at(at.second - 1).at(at.first - 1), text) << at.first << "," << at.second;
        };
        expect_last_texts();

        cells.drop_overwritten();
        ASSERT_EQ(cells.size(), last.size()) << "one entry per place";
        long previous = -1;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const sheet_cells::cell cell = cells[i];
            EXPECT_EQ(last.at({cell.column, cell.row}), cell.text);
            const long written = std::stol(std::string(cell.text));
            EXPECT_GT(written, previous) << "the cells that stand keep the order they came in";
            previous = written;
        }
        expect_last_texts();
    }
}

}  // namespace
