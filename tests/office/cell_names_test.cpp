/*
 * Tests conversion between column numbers and letters, and between "C12"-style names and column
 * and row positions, including the range parse_cell_name accepts: columns up to IV (256) and rows
 * up to 65536, in either letter case.
 */
#include "office/cell_names.h"

#include <gtest/gtest.h>

namespace {

// Letters count in bijective base 26: 26 gives Z, 27 gives AA, 702 (26×26+26) gives ZZ and 703
// gives AAA. Zero and negatives give an empty string.
TEST(ColumnLetters, Table) {
    const std::pair<int, const char*> cases[] = {
        {1, "A"},   {2, "B"},    {26, "Z"},   {27, "AA"},   {28, "AB"},     {36, "AJ"}, {52, "AZ"},
        {53, "BA"}, {256, "IV"}, {702, "ZZ"}, {703, "AAA"}, {18278, "ZZZ"}, {0, ""},    {-3, ""},
    };
    for (const auto& [column, letters] : cases)
        EXPECT_EQ(column_letters(column), letters) << column;
}

TEST(CellName, LettersThenRow) {
    EXPECT_EQ(cell_name(3, 12), "C12");
    EXPECT_EQ(cell_name(14, 1), "N1");
    EXPECT_EQ(cell_name(36, 65536), "AJ65536");
}

TEST(ParseCellName, AcceptsBothCasesInsideTheSheet) {
    const struct {
        const char* name;
        int column;
        int row;
    } cases[] = {
        {"c12", 3, 12}, {"C12", 3, 12}, {"a1", 1, 1}, {"aJ7", 36, 7}, {"IV65536", 256, 65536},
    };
    for (const auto& c : cases) {
        const auto position = parse_cell_name(c.name);
        ASSERT_TRUE(position) << c.name;
        EXPECT_EQ(position->column, c.column) << c.name;
        EXPECT_EQ(position->row, c.row) << c.name;
    }
}

// Refused forms include missing letters or digits, row 0 or a leading zero, letters after digits,
// a sign or a space, column IW, row 65537, overlong names and non-ASCII letters.
TEST(ParseCellName, RefusesOtherForms) {
    for (const char* name : {"", "c", "12", "c0", "c012", "1c", "c1d", "c-1", "c 1", "IW1", "A65537", "ZZZZZZZZZ1",
                             "A99999999999999999999", "中1"})
        EXPECT_FALSE(parse_cell_name(name)) << name;
}

}  // namespace
