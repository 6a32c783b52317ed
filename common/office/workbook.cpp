#include "office/workbook.h"

#include "office/cell_names.h"
#include "office/xls_reader.h"
#include "office/xls_writer.h"

#include <utility>

namespace {

bool inside_sheet(int column, int row) {
    return column >= 1 && column <= max_sheet_columns && row >= 1 && row <= max_sheet_rows;
}

const std::string no_text;

}  // namespace

bool worksheet::set_text(std::string_view cell, std::string text) {
    const auto position = parse_cell_name(cell);
    return position && set_text(position->column, position->row, std::move(text));
}

bool worksheet::set_text(int column, int row, std::string text) {
    if (!inside_sheet(column, row))
        return false;
    if (rows_.size() < static_cast<std::size_t>(row))
        rows_.resize(row);
    sheet_row& cells = rows_[row - 1];
    if (cells.size() < static_cast<std::size_t>(column))
        cells.resize(column);
    cells[column - 1] = std::move(text);
    return true;
}

std::string worksheet::text(std::string_view cell) const {
    const auto position = parse_cell_name(cell);
    return position ? text(position->column, position->row) : std::string();
}

const std::string& worksheet::text(int column, int row) const {
    if (row < 1 || column < 1 || static_cast<std::size_t>(row) > rows_.size())
        return no_text;
    const sheet_row& cells = rows_[row - 1];
    return static_cast<std::size_t>(column) > cells.size() ? no_text : cells[column - 1];
}

bool worksheet::set_column_width(int column, double characters) {
    if (column < 1 || column > max_sheet_columns)
        return false;
    if (column_widths_.size() < static_cast<std::size_t>(column))
        column_widths_.resize(column, 0.0);
    column_widths_[column - 1] = characters;
    return true;
}

void worksheet::assign(sheet_rows rows) {
    rows_ = std::move(rows);
    column_widths_.clear();
}

void worksheet::clear() {
    rows_.clear();
    column_widths_.clear();
}

office_result workbook::open(const std::string& path) {
    sheet_rows rows;
    office_result result = read_xls(path, rows);
    if (result)
        sheet_.assign(std::move(rows));
    return result;
}

office_result workbook::save_as(const std::string& path) const {
    return write_xls(path, sheet_.rows(), sheet_.column_widths());
}
