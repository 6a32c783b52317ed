#pragma once
// The first worksheet of a workbook stream (BIFF8, or the BIFF5/7 of Excel 95), read record
// by record into cells: the workbook globals (code page, date system, number formats,
// shared strings, the sheet list), then the cells of the first sheet that is a worksheet.

#include "office/sheet_cells.h"

#include <stdexcept>
#include <string_view>

class workbook_protected : public std::runtime_error {
public:
    workbook_protected() : std::runtime_error("the workbook is protected by a password") {}
};

// Adds the cells to `cells`. Throws workbook_damaged (biff_records.h) with the reason when
// the stream does not hold what it says, workbook_protected when it is encrypted.
void read_first_worksheet(std::string_view stream, sheet_cells& cells);
