#pragma once
// The column titles of the three lists (GBK), in column order, taken from the lists when
// the main window opens; the exports write them as their first row.

#include <string>
#include <vector>

extern std::vector<std::string> staff_titles;
extern std::vector<std::string> attendance_titles;
extern std::vector<std::string> resigned_titles;
