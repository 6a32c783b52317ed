/*
 * Turns the cells of a read sheet into list rows. cells_by_row orders the wanted cells by place,
 * list_rows_of_sheet walks them row by row and folds continuation rows into the last list row, and
 * read_list_rows reads the file, builds the rows and logs any failure.
 */
#include "excel/sheet_import.h"

#include "office/xls_reader.h"
#include "platform/logging.h"
#include "text/gbk_text.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>

namespace {

// The cells of columns 1 to `columns` from row 2 on, by row and column; cells at one place
// keep the order they were read in.
std::vector<std::uint32_t> cells_by_row(const sheet_cells& sheet, std::size_t columns) {
    // Indices into the sheet rather than copies; only rows from 2 on and columns up to `columns`
    // are kept.
    std::vector<std::uint32_t> order;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const sheet_cells::cell cell = sheet[i];
        if (cell.row >= 2 && static_cast<std::size_t>(cell.column) <= columns)
            order.push_back(static_cast<std::uint32_t>(i));
    }
    const auto by_place = [&](std::uint32_t a, std::uint32_t b) {
        const sheet_cells::cell x = sheet[a], y = sheet[b];
        return x.row != y.row ? x.row < y.row : x.column < y.column;
    };
    // The sort is skipped when the cells already come in order; stable_sort keeps two cells at one
    // place in reading order, so the later one is written last and wins.
    if (!std::is_sorted(order.begin(), order.end(), by_place))
        std::stable_sort(order.begin(), order.end(), by_place);
    return order;
}

}  // namespace

std::vector<report_cells> list_rows_of_sheet(const sheet_cells& sheet, std::size_t columns) {
    const std::vector<std::uint32_t> order = cells_by_row(sheet, columns);
    std::vector<report_cells> rows;
    // One view per column, cleared for each sheet row; the views point into the sheet's text.
    std::vector<std::string_view> cells(columns);
    std::size_t next = 0;
    // Goes on only while the next cell lies in the expected row: with cells in rows 2 and 4 only,
    // row 3 has none and the reading stops after row 2.
    for (int row = 2; next < order.size() && sheet[order[next]].row == row; ++row) {
        std::fill(cells.begin(), cells.end(), std::string_view());
        for (; next < order.size() && sheet[order[next]].row == row; ++next) {
            const sheet_cells::cell cell = sheet[order[next]];
            cells[static_cast<std::size_t>(cell.column) - 1] = cell.text;
        }
        std::string so_far;  // the row's cells read so far, joined
        for (std::size_t column = 0; column < columns; ++column) {
            const std::string_view cell = cells[column];
            so_far += cell;
            // A non-blank first cell starts a new list row; a blank one makes this row a
            // continuation.
            if (column == 0) {
                if (!is_blank_text(cell))
                    rows.emplace_back(columns)[0] = cell;
            } else if (!is_blank_text(so_far) && !rows.empty()) {
                rows.back()[column] = cell;
            }
        }
        if (is_blank_text(so_far))
            break;
    }
    return rows;
}

// `rows` is assigned only after a successful read.
office_result read_list_rows(const std::string& path, std::size_t columns, std::vector<report_cells>& rows) {
    office_result read;
    try {
        sheet_cells sheet;
        read = read_xls(path, sheet);
        if (read)
            rows = list_rows_of_sheet(sheet, columns);
    } catch (const std::bad_alloc&) {
        read = office_failure("cannot read " + path + ": not enough memory", office_error::cannot_open,
                              "not enough memory");
    }
    // Logged here: the workbook code stays free of Qt (it is also built alone for fuzzing).
    if (!read)
        qCWarning(log_office, "import failed: %s", read.error.c_str());
    return read;
}
