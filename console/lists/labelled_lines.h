#pragma once
// A list row as the clipboard gets it: one line per chosen column, its label followed by
// the cell, CR LF between lines and no line break after the last. GBK.

#include "models/report_model.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

// Each line: a UTF-8 label and the row's column. A column the row lacks reads as empty.
std::string labelled_lines(const report_cells& row, std::initializer_list<std::pair<const char*, std::size_t>> lines);
