// The sparse cells of a sheet when places are written again, in any order: each place
// reads as the last cell written there, and overwritten cells leave no entries behind; a
// blank cell clears its place and widens the sheet, but takes no entry.

#include "office/sheet_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using place = std::pair<int, int>;  // column, row

// A named case of writes for the test below.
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
    // 5000 writes at a single place.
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
    // The writes alternate between (1,1) and (256,65536), the sheet's first and last places.
    for (int i = 0; i < 3000; ++i)
        corners.push_back(i % 2 ? place{256, 65536} : place{1, 1});
    auto& scattered = cases.emplace_back(writes{"scattered, many places written again", {}}).places;
    // The columns run from 1 to 20 and the rows from 1 to 500, so the 20000 writes fall on at most
    // 10000 places.
    for (int i = 0; i < 20000; ++i)
        scattered.push_back({1 + i * 7 % 20, 1 + i * 7919 % 500});
    return cases;
}

// Each write's text is its own index i, so a place holds the largest index written there, and the
// surviving texts, read as numbers, show the order of the entries.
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
        // Checked through text lookups and through rows(), whose indices start at 0; the place
        // (2,2000) is never written, so it reads as empty.
        const auto expect_last_texts = [&] {
            for (const auto& [at, text] : last)
                ASSERT_EQ(cells.text(at.first, at.second), text) << at.first << "," << at.second;
            EXPECT_EQ(cells.text(2, 2000), "");
            const sheet_rows rows = cells.rows();
            for (const auto& [at, text] : last)
                ASSERT_EQ(rows.at(at.second - 1).at(at.first - 1), text) << at.first << "," << at.second;
        };
        // Checked both before and after drop_overwritten, so that dropping changes no text.
        expect_last_texts();

        cells.drop_overwritten();
        ASSERT_EQ(cells.size(), last.size()) << "one entry per place";
        // Starting at -1 lets index 0 pass the check of increasing order.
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

// A write of a place: a text, or a blank cell (none).
struct cell_write {
    // A text of nullopt writes a blank cell.
    int column;
    int row;
    std::optional<std::string> text;
};

struct writes_with_blanks {
    const char* name;
    std::vector<cell_write> writes;
};

std::vector<writes_with_blanks> cases_with_blanks() {
    std::vector<writes_with_blanks> cases;
    cases.push_back({"a row of texts and blanks, in order",
                     {{1, 1, "a"}, {2, 1, {}}, {3, 1, "c"}, {4, 1, {}}, {1, 2, {}}, {2, 2, "e"}}});
    cases.push_back({"blanks over texts, a text over a blank",
                     {{1, 1, "a"}, {2, 1, "b"}, {3, 1, "c"}, {1, 1, {}}, {3, 1, {}}, {3, 1, "again"}}});
    // The blanks at (2,2) and (9,9) stand over nothing: they widen the sheet to row 9 and column
    // 9, but only the text at (5,3) keeps an entry.
    cases.push_back({"a blank before the last text, over nothing", {{5, 3, "x"}, {2, 2, {}}, {9, 9, {}}}});
    auto& rows_of_blanks = cases.emplace_back(writes_with_blanks{"rows of blanks over a sheet of texts", {}}).writes;
    for (int row = 1; row <= 40; ++row)
        for (int column = 1; column <= 256; ++column)
            rows_of_blanks.push_back({column, row, std::to_string(row * 1000 + column)});
    // Rows 40, 37 and so on down to 1: 14 full rows blanked over texts.
    for (int row = 40; row >= 1; row -= 3)
        for (int column = 1; column <= 256; ++column)
            rows_of_blanks.push_back({column, row, std::nullopt});
    auto& bottom_up = cases.emplace_back(writes_with_blanks{"blanks from the bottom up, a text between", {}}).writes;
    // 2000 rows of 10 blanks, written from the bottom up; when row 700 is reached, row 900 is
    // already blank, and "kept" is written over it and stands.
    for (int row = 2000; row >= 1; --row) {
        for (int column = 1; column <= 10; ++column)
            bottom_up.push_back({column, row, std::nullopt});
        if (row == 700)
            bottom_up.push_back({4, 900, "kept"});
    }
    return cases;
}

TEST(SheetCells, BlankCellsClearWhatTheyStandOverAndTakeNoEntries) {
    for (const writes_with_blanks& c : cases_with_blanks()) {
        SCOPED_TRACE(c.name);
        sheet_cells cells;
        std::map<place, std::string> last;  // "" where a blank was written last
        int last_row = 0, last_column = 0;
        std::size_t most_entries = 0;
        for (const cell_write& w : c.writes) {
            if (w.text)
                cells.add(w.column, w.row, *w.text);
            else
                cells.add_blank(w.column, w.row);
            last[{w.column, w.row}] = w.text.value_or("");
            last_row = std::max(last_row, w.row);
            last_column = std::max(last_column, w.column);
            // Measured after every write, so the bound below covers the peak and not just the end.
            most_entries = std::max(most_entries, cells.size());
        }
        for (const auto& [at, text] : last)
            ASSERT_EQ(cells.text(at.first, at.second), text) << at.first << "," << at.second;
        // Blanks count toward the last row and column even though they take no entry.
        EXPECT_EQ(cells.last_row(), last_row);
        EXPECT_EQ(cells.last_column(), last_column);

        cells.drop_overwritten();
        std::size_t texts = 0;
        for (const auto& [at, text] : last)
            texts += text.empty() ? 0 : 1;
        EXPECT_EQ(cells.size(), texts) << "an entry for each place whose last write is a text";
        for (const auto& [at, text] : last)
            ASSERT_EQ(cells.text(at.first, at.second), text) << at.first << "," << at.second;
        // Blanks take entries only while they stand over texts written before, however many
        // of them come: the entries never outgrow twice the texts written, or a few pages.
        const auto text_writes =
            std::count_if(c.writes.begin(), c.writes.end(), [](const cell_write& w) { return w.text.has_value(); });
        // In the rows-of-blanks case there are 40 × 256 = 10240 text writes, which gives a bound
        // of 20480.
        EXPECT_LE(most_entries, std::max<std::size_t>(2 * text_writes, 4096));
    }
}

}  // namespace
