#pragma once
// The workbook stream of an .xls file: the file read, its OLE2 compound-file container
// opened through libgsf, and its "Workbook" stream (BIFF8), or "Book" (Excel 95), read
// whole into memory. The failures say whether the file cannot be read, is no workbook,
// is encrypted (also an encrypted Office 2007 workbook, which comes in such a container)
// or has a broken container.

#include "office/office_result.h"

#include <cstddef>
#include <string>
#include <string_view>

// Larger than any workbook an .xls sheet can hold in practice; larger files are refused
// before anything is allocated for them.
inline constexpr std::size_t max_workbook_file_size = std::size_t{512} << 20;

// The content of the file at `path` (a file name as the system spells it, UTF-8 on Debian).
office_result read_workbook_file(const std::string& path, std::string& content);

// The workbook stream of a file's content; `name` names the file in the error.
office_result read_workbook_stream(std::string_view content, const std::string& name, std::string& stream);
