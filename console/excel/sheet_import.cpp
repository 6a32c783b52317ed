#include "excel/sheet_import.h"

#include "text/gbk_text.h"

std::vector<report_cells> list_rows_of_sheet(const sheet_rows& sheet, std::size_t columns) {
    static const std::string empty_cell;
    std::vector<report_cells> rows;
    for (std::size_t r = 1; r < sheet.size(); ++r) {
        const sheet_row& cells = sheet[r];
        std::string so_far;  // the row's cells read so far, joined
        for (std::size_t column = 0; column < columns; ++column) {
            const std::string& cell = column < cells.size() ? cells[column] : empty_cell;
            so_far += cell;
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
