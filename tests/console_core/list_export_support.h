#pragma once
// What the tests of a list's export share: four titles, a list of them, and an exported
// file read back by our reader (every row as wide as the widest).

#include "models/report_model.h"
#include "office/xls_reader.h"
#include "text/encoding.h"

#include "office_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline const std::vector<std::string> export_titles = {"编号"_gbk, "昵称"_gbk, "YY号"_gbk, "地址"_gbk};

inline std::vector<report_column> columns_of(const std::vector<std::string>& names) {
    std::vector<report_column> columns;
    for (const auto& name : names)
        columns.push_back({name, 80});
    return columns;
}

inline sheet_rows read_back(const std::string& path) {
    sheet_rows rows;
    EXPECT_TRUE(read_xls(path, rows)) << path;
    return padded(rows);
}
