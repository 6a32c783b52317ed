#include "office/sheet_cells.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

void check_buffer_size(std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a sheet holds more than 4 GB of text");
}

// 48 KB of entries: below that, overwritten ones are kept rather than looked for often.
constexpr std::size_t entries_kept_without_clean_up = 4096;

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
    // Cells in order cannot repeat a place; others may. Before the entries grow beyond a
    // few pages, those that later ones stand over go; the entries grow only when that
    // frees less than half of them, so each clean-up is paid for by as many new cells as
    // it looks at.
    if (!in_order_ && cells_.size() == cells_.capacity() && cells_.size() >= entries_kept_without_clean_up) {
        drop_overwritten();
        if (cells_.size() > cells_.capacity() / 2)
            cells_.reserve(cells_.capacity() * 2);
    }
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

void sheet_cells::drop_overwritten() {
    if (in_order_)
        return;
    std::uint16_t first_row = cells_.front().row, last_row = first_row;
    for (const entry& e : cells_) {
        first_row = std::min(first_row, e.row);
        last_row = std::max(last_row, e.row);
    }
    // Of the entries at one place the last one stands. The others are found with a bit
    // per place of the rows the cells span (32 bytes a row) where the cells fill those
    // rows densely, else by sorting indexes (4 bytes a cell): either way with less than a
    // third of what the entries take.
    const std::size_t rows = last_row - first_row + 1u;
    const bool any =
        rows * 32 <= cells_.size() * 4 ? mark_overwritten_by_places(first_row, rows) : mark_overwritten_by_sorting();
    if (any)
        std::erase_if(cells_, [](const entry& e) { return e.column == overwritten; });
    in_order_ = std::is_sorted(cells_.begin(), cells_.end(),
                               [](const entry& a, const entry& b) { return place_of(a) < place_of(b); });
}

bool sheet_cells::mark_overwritten_by_places(std::uint16_t first_row, std::size_t rows) {
    std::vector<std::uint64_t> seen(rows * max_sheet_columns / 64, 0);
    bool any = false;
    for (std::size_t i = cells_.size(); i-- > 0;) {
        entry& e = cells_[i];
        const std::size_t bit = (e.row - first_row) * std::size_t{max_sheet_columns} + e.column;
        std::uint64_t& word = seen[bit / 64];
        const std::uint64_t mask = std::uint64_t{1} << bit % 64;
        if (word & mask) {
            e.column = overwritten;
            any = true;
        }
        word |= mask;
    }
    return any;
}

bool sheet_cells::mark_overwritten_by_sorting() {
    std::vector<std::uint32_t> order(cells_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        const std::uint32_t x = place_of(cells_[a]), y = place_of(cells_[b]);
        return x != y ? x < y : a < b;
    });
    bool any = false;
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        if (place_of(cells_[order[i]]) == place_of(cells_[order[i + 1]])) {
            cells_[order[i]].column = overwritten;
            any = true;
        }
    return any;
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
