#pragma once
// Reads the first worksheet of an Excel 97-2003 workbook (.xls: BIFF8, and the BIFF5/7 of
// Excel 95, whose 8-bit texts follow its CODEPAGE record) into texts in the programs'
// encoding (GB18030, see sheet_rows.h), from a file any program may have written, damaged
// or hostile ones included.
//
// Texts come as written, every character kept, a NUL inside one too (only what stands for
// no character, such as a lone UTF-16 surrogate or a byte a code page leaves undefined,
// becomes "?"). A number comes as number_cell_text gives it; under a format that shows a
// date or a time, as date_cell_text gives it: a date "yyyy-mm-dd" (whatever part of it the
// format shows), a date with its time "yyyy-mm-dd hh:mm", a time of day "hh:mm", each time
// with ":ss" where the format shows seconds, elapsed time as Excel shows it ("42:00" under
// [h]:mm). A boolean comes as "TRUE" or "FALSE"; an error as its text ("#DIV/0!", "#N/A",
// ...); a formula as the result it was saved with; an empty cell (BLANK) as no cell, which
// reads as an empty text and widens the sheet as far as it lies.
//
// The reader never trusts a length: a record, text or table that does not fit in what the
// file holds makes the read fail as damaged, and the memory it takes follows the cells
// present (a few times the file's size at most), never the sheet size a file declares; a
// place the file writes again and again is one cell, the last one written (none when that
// is a blank).

#include "office/cell_value_text.h"
#include "office/office_result.h"
#include "office/sheet_cells.h"
#include "office/sheet_rows.h"

#include <string>
#include <string_view>

// `path` is a file name as the system spells it (UTF-8 on Debian). `cells` is replaced only
// on success; on failure the result's kind tells a file that cannot be read, one that is no
// workbook, an encrypted one and a damaged one apart, and its error says why.
office_result read_xls(const std::string& path, sheet_cells& cells);

// The same from a file's content held in memory, or from its workbook stream alone (as
// read_workbook_stream gives it); `name` names the file in the error.
office_result read_xls_content(std::string_view content, const std::string& name, sheet_cells& cells);
office_result read_workbook_stream_cells(std::string_view stream, const std::string& name, sheet_cells& cells);

// The same laid out as rows: every row as long as the widest, an empty cell an empty text.
// For sheets of modest size (tests, small lists): a sheet whose rows would hold more than
// 4,194,304 cells is refused.
office_result read_xls(const std::string& path, sheet_rows& rows);
