#pragma once
// A workbook of one worksheet held in memory, with the few operations the console's
// export and import perform on a spreadsheet: start a new workbook, open a file, take
// sheet 1, write or read one cell's text, save as a file, close. Every cell is text: the
// saved file gives each written cell the number format "@", so nothing is turned into a
// number. Only sheet 1 of a file is read or written.
//
// Cells are named in the A1 style, "c12" or "C12", or given by column and row from 1.

#include "office/office_result.h"
#include "office/sheet_cells.h"
#include "office/sheet_rows.h"

#include <string>
#include <string_view>
#include <vector>

// The cells are kept sparse (see sheet_cells): a sheet read from a file holds the cells the
// file holds, whatever size it declares.
class worksheet {
public:
    // False, nothing changed, for a name or position outside an .xls sheet.
    bool set_text(std::string_view cell, std::string_view text);
    bool set_text(int column, int row, std::string_view text);
    // The cell's text; empty for an empty cell or a position outside the sheet.
    std::string text(std::string_view cell) const;
    std::string text(int column, int row) const;

    // Width of a column (from 1) in characters; false outside the sheet.
    bool set_column_width(int column, double characters);

    // Every cell set or read, in that order.
    const sheet_cells& cells() const { return cells_; }
    // The rows from row 1 to the last one that holds a cell; rows may differ in length.
    sheet_rows rows() const { return cells_.rows(); }
    const std::vector<double>& column_widths() const { return column_widths_; }
    // False, nothing changed, when the rows do not fit in an .xls sheet.
    bool assign(const sheet_rows& rows);
    void assign(sheet_cells cells);
    void clear();

private:
    sheet_cells cells_;
    std::vector<double> column_widths_;
};

class workbook {
public:
    // A new workbook: sheet 1, empty.
    workbook() = default;

    // Paths are file names as the system spells them (UTF-8 on Debian).
    // Reads sheet 1 of the file at `path`; on failure the workbook stays as it was.
    office_result open(const std::string& path);
    worksheet& sheet1() { return sheet_; }
    const worksheet& sheet1() const { return sheet_; }
    // Writes the workbook to `path`, replacing the file there only once the new one is
    // complete; on failure the old file is kept and the result says why.
    office_result save_as(const std::string& path) const;
    // Back to a new, empty workbook.
    void close() { sheet_.clear(); }

private:
    worksheet sheet_;
};
