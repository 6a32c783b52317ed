/*
 * Converts between column numbers and the letters of A1-style cell names, and parses a full name
 * into a column and row. Letters form a base-26 count with no zero digit, so 26 is "Z" and 27 is
 * "AA".
 */
#include "office/cell_names.h"

#include "office/sheet_rows.h"

std::string column_letters(int column) {
    std::string letters;
    // Subtracting 1 before each digit makes 'A' through 'Z' stand for 1 through 26: 28 gives 'B',
    // then 27 / 26 = 1 gives 'A', so the result is "AB".
    for (int rest = column; rest > 0; rest = (rest - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
    return letters;
}

std::string cell_name(int column, int row) {
    return column_letters(column) + std::to_string(row);
}

std::optional<cell_position> parse_cell_name(std::string_view name) {
    std::size_t i = 0;
    long column = 0;
    for (; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + (c - 'A' + 1);
        // The check runs on each letter, so an overlong run of letters stops before `long` can
        // overflow.
        if (column > max_sheet_columns)
            return std::nullopt;
    }
    // The name needs at least one letter and one digit, and a row may not start with '0', which
    // rejects both row 0 and "A01".
    if (i == 0 || i == name.size() || name[i] == '0')
        return std::nullopt;
    long row = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
        row = row * 10 + (name[i] - '0');
        if (row > max_sheet_rows)
            return std::nullopt;
    }
    return cell_position{static_cast<int>(column), static_cast<int>(row)};
}
