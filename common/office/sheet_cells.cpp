#include "office/sheet_cells.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

void check_buffer_size(std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a sheet holds more than 4 GB of text");
}

bool inside_sheet(int column, int row) {
    return column >= 1 && column <= max_sheet_columns && row >= 1 && row <= max_sheet_rows;
}

}  // namespace

sheet_cells::text_ref sheet_cells::store(std::string_view text) {
    check_buffer_size(texts_.size() + text.size());
    const text_ref ref{static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size())};
    texts_.append(text);
    return ref;
}

sheet_cells::text_ref sheet_cells::finish_text() const {
    check_buffer_size(texts_.size());
    return {static_cast<std::uint32_t>(open_text_), static_cast<std::uint32_t>(texts_.size() - open_text_)};
}

void sheet_cells::add(int column, int row, text_ref text) {
    if (!inside_sheet(column, row))
        throw std::out_of_range("a cell outside the sheet");
    if (!cells_.empty()) {
        const entry& last = cells_.back();
        if (row - 1 < last.row || (row - 1 == last.row && column - 1 <= last.column))
            in_order_ = false;
    }
    cells_.push_back(
        {text.offset, text.length, static_cast<std::uint16_t>(row - 1), static_cast<std::uint16_t>(column - 1)});
    last_row_ = std::max(last_row_, row);
    last_column_ = std::max(last_column_, column);
}

std::string_view sheet_cells::text(int column, int row) const {
    if (!inside_sheet(column, row))
        return {};
    const auto at = [&](const entry& e) { return std::string_view(texts_).substr(e.offset, e.length); };
    const std::uint16_t r = static_cast<std::uint16_t>(row - 1);
    const std::uint16_t c = static_cast<std::uint16_t>(column - 1);
    if (in_order_) {
        const auto found = std::lower_bound(
            cells_.begin(), cells_.end(), std::pair(r, c),
            [](const entry& e, std::pair<std::uint16_t, std::uint16_t> p) { return std::pair(e.row, e.column) < p; });
        return found != cells_.end() && found->row == r && found->column == c ? at(*found) : std::string_view();
    }
    for (auto e = cells_.rbegin(); e != cells_.rend(); ++e)
        if (e->row == r && e->column == c)
            return at(*e);
    return {};
}

sheet_rows sheet_cells::rows() const {
    sheet_rows rows(static_cast<std::size_t>(last_row_));
    for (const entry& e : cells_) {
        sheet_row& cells = rows[e.row];
        if (cells.size() <= e.column)
            cells.resize(e.column + 1u);
    }
    for (const entry& e : cells_)
        rows[e.row][e.column].assign(texts_, e.offset, e.length);
    return rows;
}

void sheet_cells::clear() {
    cells_.clear();
    texts_.clear();
    open_text_ = 0;
    in_order_ = true;
    last_row_ = 0;
    last_column_ = 0;
}

sheet_cells cells_of_rows(const sheet_rows& rows) {
    sheet_cells cells;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            cells.add(static_cast<int>(c + 1), static_cast<int>(r + 1), rows[r][c]);
    return cells;
}
