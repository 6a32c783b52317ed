#pragma once
// The 8-bit texts of an Excel 95 workbook (BIFF5/7), written in the Windows code page that
// its CODEPAGE record names. Texts of code page 936 are GBK already and pass unchanged;
// others go through iconv; bytes a code page does not define become "?". A code page iconv
// does not know is read as Latin-1.

#include "office/gbk_appender.h"

#include <iconv.h>

#include <string>
#include <string_view>

// Without a CODEPAGE record a workbook is in the code page of the system that wrote it:
// the programs' users write with Chinese Windows.
inline constexpr int default_workbook_code_page = 936;

class code_page_text {
public:
    explicit code_page_text(int code_page = default_workbook_code_page);
    ~code_page_text();
    code_page_text(const code_page_text&) = delete;
    code_page_text& operator=(const code_page_text&) = delete;

    void append_gbk(std::string_view bytes, std::string& out);
    std::u16string wide(std::string_view bytes);

private:
    bool gbk_ = false;
    iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
    gbk_appender gbk_characters_;
};
