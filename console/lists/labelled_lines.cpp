/*
 * Builds the clipboard text line by line, converting each UTF-8 label to GBK and appending the
 * row's GBK cell unchanged.
 */
#include "lists/labelled_lines.h"

#include "text/encoding.h"

std::string labelled_lines(const report_cells& row, std::initializer_list<std::pair<const char*, std::size_t>> lines) {
    std::string text;
    for (const auto& [label, column] : lines) {
        if (!text.empty())
            text += "\r\n";
        text += utf8_to_gbk(label);
        if (column < row.size())
            text += row[column];
    }
    return text;
}
