#include "office/xls_reader.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberCellText, WholeNumbersWithoutFractionOrExponent) {
    const std::pair<double, const char*> cases[] = {
        {13812345678.0, "13812345678"},  // a phone number stays whole
        {0, "0"},
        {-0.0, "0"},
        {-7, "-7"},
        {123456789012345.0, "123456789012345"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},  // 15 significant digits, as Excel keeps them
        {1.0 / 3, "0.333333333333333"},
        {-2.25, "-2.25"},
        {1e20, "1E+20"},
        {1234567890123456789.0, "1.23456789012346E+18"},
        {1e-7, "1E-07"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(number_cell_text(value), text) << value;
}

}  // namespace
