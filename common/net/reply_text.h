#pragma once
// The text of a UTF-8 reply body.

#include <string>
#include <string_view>

// The GBK text of UTF-8 bytes, up to the first zero byte; characters that GBK lacks, and
// bytes that are not UTF-8, become "?". Empty bytes give the empty text.
std::string utf8_bytes_to_gbk(const std::string& bytes);

// Whether the bytes are UTF-8 text: no byte sequence that UTF-8 does not allow (stray or
// cut sequences, overlong forms, surrogates, values beyond U+10FFFF).
bool is_utf8_text(std::string_view bytes);
