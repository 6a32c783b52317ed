#pragma once
// The UTF-16 characters of a text in the programs' encoding, GB18030 (whose GBK characters
// keep their GBK bytes), for the workbook writer, whose texts are UTF-16: every character
// of the text, one beyond U+FFFF as a surrogate pair. A byte that starts no character
// becomes "?", as does a character cut off at the end.

#include <string>
#include <string_view>

std::u16string utf16_of_gb18030(std::string_view text);
