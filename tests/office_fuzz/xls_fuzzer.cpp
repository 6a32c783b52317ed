// libFuzzer entry: the input is a whole file when it starts like an OLE2 container, else a
// workbook stream alone, so that the fuzzer reaches the records without having to build a
// container first.

#include "office/xls_reader.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// libgsf's complaints about broken containers would bury the fuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_log_set_default_handler([](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    sheet_cells cells;
    if (input.substr(0, 4) == "\xD0\xCF\x11\xE0")
        read_xls_content(input, "input", cells);
    else
        read_workbook_stream_cells(input, "input", cells);
    static volatile std::size_t bytes;
    for (std::size_t i = 0; i < cells.size(); ++i)
        bytes = bytes + cells[i].text.size() + (cells[i].text.empty() ? 0 : cells[i].text.back());
    return 0;
}
