/*
 * Puts the worksheet and workbook operations on top of sheet_cells. A cell name becomes a column
 * and row through parse_cell_name, and every write goes into the sparse cells, with column widths
 * kept in a vector beside them. Opening parses into a fresh sheet_cells and swaps it in only on
 * success. Saving lays the cells out as rows and hands them, with the widths, to write_xls.
 */
#include "office/workbook.h"

#include "office/cell_names.h"
#include "office/xls_reader.h"
#include "office/xls_writer.h"

#include <utility>

bool worksheet::set_text(std::string_view cell, std::string_view text) {
    const auto position = parse_cell_name(cell);
    return position && set_text(position->column, position->row, text);
}

bool worksheet::set_text(int column, int row, std::string_view text) {
    // Checked here because sheet_cells::add takes only places inside an .xls sheet, column 1..256
    // and row 1..65536.
    if (column < 1 || column > max_sheet_columns || row < 1 || row > max_sheet_rows)
        return false;
    cells_.add(column, row, text);
    return true;
}

std::string worksheet::text(std::string_view cell) const {
    const auto position = parse_cell_name(cell);
    return position ? text(position->column, position->row) : std::string();
}

std::string worksheet::text(int column, int row) const {
    return std::string(cells_.text(column, row));
}

bool worksheet::set_column_width(int column, double characters) {
    if (column < 1 || column > max_sheet_columns)
        return false;
    // Columns skipped in between get width 0, which write_xls passes over as no width set.
    if (column_widths_.size() < static_cast<std::size_t>(column))
        column_widths_.resize(column, 0.0);
    column_widths_[column - 1] = characters;
    return true;
}

bool worksheet::assign(const sheet_rows& rows) {
    if (rows.size() > static_cast<std::size_t>(max_sheet_rows))
        return false;
    for (const sheet_row& row : rows)
        if (row.size() > static_cast<std::size_t>(max_sheet_columns))
            return false;
    assign(cells_of_rows(rows));
    return true;
}

void worksheet::assign(sheet_cells cells) {
    cells_ = std::move(cells);
    column_widths_.clear();
}

void worksheet::clear() {
    cells_.clear();
    column_widths_.clear();
}

office_result workbook::open(const std::string& path) {
    sheet_cells cells;
    office_result result = read_xls(path, cells);
    if (result)
        sheet_.assign(std::move(cells));
    return result;
}

office_result workbook::save_as(const std::string& path) const {
    return write_xls(path, sheet_.rows(), sheet_.column_widths());
}
