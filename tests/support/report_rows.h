#pragma once
// A small list for the tests of the list model and its view: three titled columns, rows
// written in UTF-8, and a column's texts and the ticks read back.

#include "models/report_model.h"
#include "text/encoding.h"

#include <initializer_list>
#include <string>
#include <vector>

inline std::vector<report_column> three_columns() {
    return {{"编号"_gbk, 40}, {"名字"_gbk, 100}, {"地址"_gbk, 0}};
}

inline report_cells row(std::initializer_list<const char*> utf8) {
    report_cells cells;
    for (const char* text : utf8)
        cells.push_back(utf8_to_gbk(text));
    return cells;
}

inline std::vector<std::string> column_of(const report_model& model, std::size_t column) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < model.row_count(); ++i)
        values.push_back(gbk_to_utf8(model.cell(i, column)));
    return values;
}

inline std::vector<bool> ticks_of(const report_model& model) {
    std::vector<bool> ticks;
    for (std::size_t i = 0; i < model.row_count(); ++i)
        ticks.push_back(model.is_ticked(i));
    return ticks;
}

// The four rows that the tests start from.
inline std::vector<report_cells> four_rows() {
    return {row({"1", "甲", "a"}), row({"2", "乙", "b"}), row({"3", "丙", "c"}), row({"4", "丁", "d"})};
}
