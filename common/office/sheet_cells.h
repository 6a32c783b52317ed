#pragma once
// The cells of one worksheet, kept sparse: only the cells a file holds (or a program set),
// in the order they came, each a text in the programs' encoding (see sheet_rows.h). Memory
// follows the cells present: a sheet with one cell at IV65536 holds one cell, not 16
// million empty ones. A blank cell of a file (a place formatted, without a value) is no
// cell here: it only widens the sheet, and clears what an earlier cell wrote at its place.
//
// Texts and cells are held in pieces that grow without copying what they hold (see
// chunked_texts.h); a text several cells share (a shared string of a workbook) is stored
// once and named by each of them. Columns and rows count from 1.

#include "office/block_array.h"
#include "office/chunked_texts.h"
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
        return {e.column + 1, e.row + 1, text_of(e)};
    }

    // Stores a text without a cell, for cells to name later.
    text_ref store(std::string_view text);
    // Appends a text's bytes piece by piece to `text_buffer()`, which `start_text` readies
    // for about `expected` bytes (more only cost a copy); `finish_text` then gives the
    // whole text appended since. Nothing else is stored meanwhile.
    void start_text(std::size_t expected);
    std::string& text_buffer() { return *open_buffer_; }
    text_ref finish_text() const;

    // A cell (column 1..256, row 1..65536) holding a new text or a stored one. A later
    // cell at the same place stands over an earlier one (as Excel shows the last one a file
    // holds there); the earlier one's entry goes once the cells need more room, so a file
    // that writes one place over and over takes the room of one cell.
    void add(int column, int row, std::string_view text) { add(column, row, store(text)); }
    void add(int column, int row, text_ref text);
    // A blank cell: the sheet reaches its place, and a cell written there before reads as
    // empty. It takes an entry only while it stands over such a cell, until the cells need
    // more room or drop_overwritten.
    void add_blank(int column, int row);
    // Drops the entries of cells that a later one stands over, and of blank cells, keeping
    // the order of the others: afterwards there is one entry per place that holds a cell.
    // (Their texts stay stored.)
    void drop_overwritten();

    // The text of the cell at (column, row); empty when there is none. Fast when the cells
    // came row by row, left to right (as writers write them); a scan otherwise.
    std::string_view text(int column, int row) const;
    // The last row that holds a cell (a blank one too), and the widest column; 0 when there
    // are no cells.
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
    static constexpr std::uint32_t blank = 0xFFFFFFFF;    // the offset of a blank cell's entry
    static std::uint32_t place_of(const entry& e) { return std::uint32_t{e.row} << 16 | e.column; }
    static bool is_blank(const entry& e) { return e.offset == blank && e.length == 0; }
    std::string_view text_of(const entry& e) const { return texts_.view(e.offset, e.length); }
    void add_entry(const entry& e);
    // Mark the entries that a later one at their place stands over.
    void mark_overwritten_by_places(std::uint16_t first_row, std::size_t rows);
    void mark_overwritten_by_sorting();

    // Entries in blocks too (12 KB each): 12 bytes for a cell that a file may give in 6 (a
    // number) must not be copied, and held twice, each time they grow.
    block_array<entry, 10> cells_;
    chunked_texts texts_;
    std::string* open_buffer_ = nullptr;
    std::size_t open_text_ = 0;
    // 48 KB of entries: below that, overwritten ones are kept rather than looked for often.
    static constexpr std::size_t entries_kept_without_clean_up = 4096;
    std::size_t clean_up_at_ = entries_kept_without_clean_up;  // entries out of order that call for one
    bool in_order_ = true;                // every cell after the one before, row by row, left to right
    std::uint32_t after_last_place_ = 0;  // past the furthest place an entry holds
    int last_row_ = 0;
    int last_column_ = 0;
};

// The cells of rows laid out as the programs hold them (row 1 first, column a first), an
// empty text an empty cell; the rows must fit in an .xls sheet.
sheet_cells cells_of_rows(const sheet_rows& rows);
