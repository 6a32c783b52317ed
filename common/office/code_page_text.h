#pragma once
// The 8-bit texts of an Excel 95 workbook (BIFF5/7), written in the Windows code page that
// its CODEPAGE record names, turned into the programs' encoding, GB18030. A text of code
// page 936 that is plain GBK passes unchanged (GB18030 gives GBK's characters GBK's bytes);
// any other goes through iconv, to its end: a converter that holds the last character back
// to see whether a combining mark follows (those of code pages 1255 and 1258 do) gives it
// up when the text ends. A byte the code page does not define becomes "?". A code page
// iconv does not know is read as Latin-1.

#include "office/gb18030_appender.h"

#include <iconv.h>

#include <string>
#include <string_view>

// The programs' own encoding, GB18030, whose byte 0x80 is the euro sign as in GBK.
inline constexpr int gb18030_code_page = 54936;

// Without a CODEPAGE record a workbook is in the code page of the system that wrote it:
// the programs' users write with Chinese Windows.
inline constexpr int default_workbook_code_page = 936;

class code_page_text {
public:
    explicit code_page_text(int code_page = default_workbook_code_page);
    ~code_page_text();
    code_page_text(const code_page_text&) = delete;
    code_page_text& operator=(const code_page_text&) = delete;

    // Appends the text of `bytes` to `out`.
    void append(std::string_view bytes, std::string& out);
    // The UTF-16 characters of `bytes`.
    std::u16string wide(std::string_view bytes);

private:
    bool gbk_ = false;
    bool gb18030_ = false;
    iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
    gb18030_appender characters_;
};

// The UTF-16 characters of a text in the programs' encoding, for the workbook writer, whose
// texts are UTF-16: every character of the text, one beyond U+FFFF as a surrogate pair. A
// byte that starts no character becomes "?", as does each byte of a character cut off at
// the end.
std::u16string utf16_of_gb18030(std::string_view text);
