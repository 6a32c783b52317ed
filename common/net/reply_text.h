#pragma once
// The text of a UTF-8 reply body.

#include <string>

// The GBK text of UTF-8 bytes, up to the first zero byte; characters that GBK lacks, and
// bytes that are not UTF-8, become "?". Empty bytes give the empty text.
std::string utf8_bytes_to_gbk(const std::string& bytes);
