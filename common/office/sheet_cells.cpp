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
    const std::size_t start = texts_.append(text);
    check_buffer_size(texts_.end());
    return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(text.size())};
}

void sheet_cells::start_text(std::size_t expected) {
    open_buffer_ = &texts_.open(expected);
    open_text_ = texts_.end();
}

sheet_cells::text_ref sheet_cells::finish_text() const {
    check_buffer_size(texts_.end());
    return {static_cast<std::uint32_t>(open_text_), static_cast<std::uint32_t>(texts_.end() - open_text_)};
}

void sheet_cells::add(int column, int row, text_ref text) {
    if (!inside_sheet(column, row))
        throw std::out_of_range("a cell outside the sheet");
    add_entry({text.offset, text.length, static_cast<std::uint16_t>(row - 1), static_cast<std::uint16_t>(column - 1)});
}

void sheet_cells::add_blank(int column, int row) {
    if (!inside_sheet(column, row))
        throw std::out_of_range("a cell outside the sheet");
    const entry e{blank, 0, static_cast<std::uint16_t>(row - 1), static_cast<std::uint16_t>(column - 1)};
    // Past every entry it stands over nothing: it only widens the sheet.
    if (place_of(e) >= after_last_place_) {
        last_row_ = std::max(last_row_, row);
        last_column_ = std::max(last_column_, column);
        return;
    }
    add_entry(e);
}

void sheet_cells::add_entry(const entry& e) {
    // Cells in order cannot repeat a place; others may. Before the entries grow beyond a
    // few pages, those that later ones stand over (and blank ones) go; the entries grow only
    // when that frees less than half of them, so each clean-up is paid for by as many new
    // cells as it looks at.
    if (!in_order_ && cells_.size() >= clean_up_at_) {
        drop_overwritten();
        if (cells_.size() > clean_up_at_ / 2)
            clean_up_at_ *= 2;
    }
    const std::uint32_t place = place_of(e);
    if (place < after_last_place_)
        in_order_ = false;  // at or before a place an entry holds
    cells_.push_back(e);
    after_last_place_ = std::max(after_last_place_, place + 1);
    last_row_ = std::max(last_row_, e.row + 1);
    last_column_ = std::max(last_column_, e.column + 1);
}

void sheet_cells::drop_overwritten() {
    if (in_order_)
        return;
    std::uint16_t first_row = cells_[0].row, last_row = first_row;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        first_row = std::min(first_row, cells_[i].row);
        last_row = std::max(last_row, cells_[i].row);
    }
    // Of the entries at one place the last one stands. The others are found with a bit
    // per place of the rows the cells span (32 bytes a row) where the cells fill those
    // rows densely, else by sorting indexes (4 bytes a cell): either way with less than a
    // third of what the entries take.
    const std::size_t rows = last_row - first_row + 1u;
    if (rows * 32 <= cells_.size() * 4)
        mark_overwritten_by_places(first_row, rows);
    else
        mark_overwritten_by_sorting();
    // The others keep their order; a blank that stands is an empty place, as one without
    // an entry.
    std::size_t kept = 0;
    in_order_ = true;
    after_last_place_ = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const entry e = cells_[i];
        if (e.column == overwritten || is_blank(e))
            continue;
        if (place_of(e) < after_last_place_)
            in_order_ = false;
        after_last_place_ = std::max(after_last_place_, place_of(e) + 1);
        cells_[kept++] = e;
    }
    cells_.truncate(kept);
}

void sheet_cells::mark_overwritten_by_places(std::uint16_t first_row, std::size_t rows) {
    std::vector<std::uint64_t> seen(rows * max_sheet_columns / 64, 0);
    for (std::size_t i = cells_.size(); i-- > 0;) {
        entry& e = cells_[i];
        const std::size_t bit = (e.row - first_row) * std::size_t{max_sheet_columns} + e.column;
        std::uint64_t& word = seen[bit / 64];
        const std::uint64_t mask = std::uint64_t{1} << bit % 64;
        if (word & mask)
            e.column = overwritten;
        word |= mask;
    }
}

void sheet_cells::mark_overwritten_by_sorting() {
    std::vector<std::uint32_t> order(cells_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        const std::uint32_t x = place_of(cells_[a]), y = place_of(cells_[b]);
        return x != y ? x < y : a < b;
    });
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        if (place_of(cells_[order[i]]) == place_of(cells_[order[i + 1]]))
            cells_[order[i]].column = overwritten;
}

std::string_view sheet_cells::text(int column, int row) const {
    if (!inside_sheet(column, row))
        return {};
    const std::uint32_t place = static_cast<std::uint32_t>(row - 1) << 16 | static_cast<std::uint32_t>(column - 1);
    if (in_order_) {
        std::size_t low = 0, high = cells_.size();  // the first entry at or after the place
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (place_of(cells_[middle]) < place)
                low = middle + 1;
            else
                high = middle;
        }
        return low < cells_.size() && place_of(cells_[low]) == place ? text_of(cells_[low]) : std::string_view();
    }
    for (std::size_t i = cells_.size(); i-- > 0;)
        if (place_of(cells_[i]) == place)
            return text_of(cells_[i]);
    return {};
}

sheet_rows sheet_cells::rows() const {
    sheet_rows rows(static_cast<std::size_t>(last_row_));
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const entry& e = cells_[i];
        sheet_row& cells = rows[e.row];
        if (cells.size() <= e.column)
            cells.resize(e.column + 1u);
    }
    for (std::size_t i = 0; i < cells_.size(); ++i)
        rows[cells_[i].row][cells_[i].column] = text_of(cells_[i]);
    return rows;
}

void sheet_cells::clear() {
    cells_.clear();
    texts_.clear();
    open_buffer_ = nullptr;
    open_text_ = 0;
    clean_up_at_ = entries_kept_without_clean_up;
    in_order_ = true;
    after_last_place_ = 0;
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
