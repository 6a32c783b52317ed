#pragma once
// Cell texts laid out to meet every case of the shared string table's record limit of
// 8,224 bytes: a string header that no longer fits, a UTF-16 string cut where one byte is
// left, a long 8-bit string running over, many short strings, and repeats.

#include "office/sheet_rows.h"
#include "text/encoding.h"

#include <string>
#include <vector>

// In the order they are first stored (GBK).
inline std::vector<std::string> boundary_strings() {
    std::vector<std::string> texts;
    // 8 bytes of counts + 3 + 8,211 leaves 2 bytes: the next header moves on.
    texts.push_back(std::string(8211, 'a'));
    texts.push_back("中文"_gbk);
    // In the next record: 7 + 3 + 8,190 leaves 24 bytes; the next string's header takes
    // 3 and 10 characters take 20, so one odd byte is left.
    texts.push_back(std::string(8190, 'b'));
    std::string wide;
    for (int i = 0; i < 100; ++i)
        wide += "字"_gbk;
    texts.push_back(wide);
    // An 8-bit string longer than a record, with a Latin-1 character.
    texts.push_back(std::string(4000, 'c') + "×"_gbk + std::string(5000, 'd'));
    for (int i = 0; i < 20000; ++i)
        texts.push_back("s" + std::to_string(i));
    return texts;
}

// The strings as a sheet of four columns, each string once, then some repeated.
inline sheet_rows boundary_sheet() {
    const std::vector<std::string> texts = boundary_strings();
    sheet_rows rows;
    for (std::size_t i = 0; i < texts.size(); i += 4)
        rows.emplace_back(texts.begin() + i, texts.begin() + std::min(i + 4, texts.size()));
    rows.push_back({texts[1], texts[3], texts[0], texts[4]});
    return rows;
}
