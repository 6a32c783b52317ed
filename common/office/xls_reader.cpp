#include "office/xls_reader.h"

#include "office/shared_string_check.h"
#include "text/encoding.h"

#include <freexl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

class freexl_file {
public:
    freexl_file() = default;
    ~freexl_file() {
        if (handle_)
            freexl_close(handle_);
    }
    freexl_file(const freexl_file&) = delete;
    freexl_file& operator=(const freexl_file&) = delete;

    int open(const std::string& path) { return freexl_open(path.c_str(), &handle_); }
    const void* handle() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

std::string reason_of(int code) {
    switch (code) {
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return "not an Excel workbook";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return "no workbook inside the file";
    case FREEXL_INSUFFICIENT_MEMORY:
        return "not enough memory to read it";
    default:
        return "damaged or unreadable workbook (freexl error " + std::to_string(code) + ")";
    }
}

bool is_ascii(const char* text, std::size_t& length) {
    bool ascii = true;
    length = 0;
    for (const char* p = text; *p; ++p, ++length)
        if (static_cast<unsigned char>(*p) >= 0x80)
            ascii = false;
    return ascii;
}

std::string gbk_of(const char* utf8) {
    if (!utf8)
        return {};
    std::size_t length = 0;
    if (is_ascii(utf8, length))
        return std::string(utf8, length);
    return utf8_to_gbk(std::string_view(utf8, length));
}

std::string cell_text(const FreeXL_CellValue& value) {
    switch (value.type) {
    case FREEXL_CELL_INT:
        return std::to_string(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return number_cell_text(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return gbk_of(value.value.text_value);
    default:
        return {};
    }
}

}  // namespace

std::string number_cell_text(double value) {
    if (std::isnan(value))
        return "#NUM!";
    char buffer[64];
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value == 0 ? 0.0 : value);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

office_result read_xls(const std::string& path, sheet_rows& rows) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return office_failure("cannot open " + path + ": " + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return office_failure("not a file: " + path);

    if (std::string trouble = shared_string_trouble(path); !trouble.empty())
        return office_failure("cannot read " + path + ": " + trouble);
    freexl_file file;
    if (int code = file.open(path); code != FREEXL_OK)
        return office_failure("cannot read " + path + ": " + reason_of(code));
    unsigned int info = 0;
    if (freexl_get_info(file.handle(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info != FREEXL_BIFF_PLAIN)
        return office_failure("cannot read " + path + ": the workbook is protected by a password");
    if (freexl_get_info(file.handle(), FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        return office_failure("cannot read " + path + ": the workbook has no sheet");
    unsigned int row_count = 0;
    unsigned short column_count = 0;
    if (int code = freexl_select_active_worksheet(file.handle(), 0); code != FREEXL_OK)
        return office_failure("cannot read " + path + ": " + reason_of(code));
    if (int code = freexl_worksheet_dimensions(file.handle(), &row_count, &column_count);
        code != FREEXL_OK)
        return office_failure("cannot read " + path + ": " + reason_of(code));

    sheet_rows read(row_count, sheet_row(column_count));
    for (unsigned int r = 0; r < row_count; ++r) {
        for (unsigned short c = 0; c < column_count; ++c) {
            FreeXL_CellValue value{};
            if (int code = freexl_get_cell_value(file.handle(), r, c, &value); code != FREEXL_OK)
                return office_failure("cannot read " + path + ": " + reason_of(code));
            read[r][c] = cell_text(value);
        }
    }
    rows = std::move(read);
    return {};
}
