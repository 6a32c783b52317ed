#pragma once
// The cells of one worksheet, kept sparse: only the cells a file holds (or a program set),
// in the order they came, each a text in the programs' encoding (see sheet_rows.h). Memory
// follows the cells present: a sheet with one cell at IV65536 holds one cell, not 16
// million empty ones.
//
// Texts live in one buffer; a text several cells share (a shared string of a workbook) is
// stored once and named by each of them. Columns and rows count from 1.

#include "office/sheet_rows.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class sheet_cells {
public:
    struct cell {
        int column = 0;
        int row = 0;
        std::string_view text;  // valid until the cells change
    };
    // A stored text that cells can name.
    struct text_ref {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    std::size_t size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }
    cell operator[](std::size_t index) const {
        const entry& e = cells_[index];
        return {e.column + 1, e.row + 1, std::string_view(texts_).substr(e.offset, e.length)};
    }

    // Stores a text without a cell, for cells to name later.
    text_ref store(std::string_view text);
    // Appends the text's bytes to the buffer piece by piece; `finish_text` then gives the
    // whole text that was appended since `start_text`.
    void start_text() { open_text_ = texts_.size(); }
    std::string& text_buffer() { return texts_; }
    text_ref finish_text() const;

    // A cell (column 1..256, row 1..65536) holding a new text or a stored one. A later
    // cell at the same place stands over an earlier one (as Excel shows the last one a file
    // holds there); the earlier one's entry goes once the cells need more room, so a file
    // that writes one place over and over takes the room of one cell.
    void add(int column, int row, std::string_view text) { add(column, row, store(text)); }
    void add(int column, int row, text_ref text);
    // Drops the entries of cells that a later one stands over, keeping the order of the
    // others: afterwards there is one entry per place. (Their texts stay in the buffer.)
    void drop_overwritten();

    // The text of the cell at (column, row); empty when there is none. Fast when the cells
    // came row by row, left to right (as writers write them); a scan otherwise.
    std::string_view text(int column, int row) const;
    // The last row that holds a cell, and the widest column; 0 when there are no cells.
    int last_row() const { return last_row_; }
    int last_column() const { return last_column_; }

    // Rows 1 to the last row, each as long as its last cell (empty rows empty): for a
    // sheet of known, modest size, such as one a program built to save.
    sheet_rows rows() const;

    void clear();

private:
    struct entry {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint16_t row;     // from 0
        std::uint16_t column;  // from 0
    };

    static constexpr std::uint16_t overwritten = 0xFFFF;  // a column no cell has
    static std::uint32_t place_of(const entry& e) { return std::uint32_t{e.row} << 16 | e.column; }
    // Mark the entries that a later one at their place stands over; true when there are any.
    bool mark_overwritten_by_places(std::uint16_t first_row, std::size_t rows);
    bool mark_overwritten_by_sorting();

    std::vector<entry> cells_;
    std::string texts_;
    std::size_t open_text_ = 0;
    bool in_order_ = true;  // every cell after the one before, row by row, left to right
    int last_row_ = 0;
    int last_column_ = 0;
};

// The cells of rows laid out as the programs hold them (row 1 first, column a first), an
// empty text an empty cell; the rows must fit in an .xls sheet.
sheet_cells cells_of_rows(const sheet_rows& rows);
