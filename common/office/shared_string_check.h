#pragma once
// What freexl (1.0.6) cannot read right in a workbook's shared string table, found before
// freexl sees the file:
// - a string that runs over more than one record boundary (a cell of more than about
//   4,000 Chinese or 8,000 Latin characters): freexl takes the rest of it from the next
//   record alone, reading past that record, and gives a wrong text or no sheet at all;
// - more than 1,048,576 distinct strings, which freexl refuses as if memory were short.

#include <string>

// Why freexl would misread the workbook at `path`; empty when it would not, and also when
// the file is no readable OLE2 workbook at all (freexl then says so itself).
std::string shared_string_trouble(const std::string& path);
