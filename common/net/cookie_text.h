#pragma once
// Cookie texts: items "name=value" joined by "; ". GBK byte strings.

#include <string>
#include <vector>

// The trimmed text before the first "="; the whole item, trimmed, when it has none.
std::string cookie_name(const std::string& item);
// True when some item's cookie_name equals `name` exactly.
bool has_cookie(const std::vector<std::string>& items, const std::string& name);

// The values of the response's "Set-Cookie" lines (name compared case-sensitively, each
// value up to its first ";", trimmed), joined by "; "; empty without such lines.
std::string gather_set_cookies(const std::string& response_headers);

// Blanks are removed from both texts (both are rewritten). The received items come first;
// a sent item follows unless an item of its name is already there; items ending in
// "=deleted" are dropped, repeats removed. The result is also written into `sent`.
std::string merge_cookies(std::string& sent, std::string& received);

// The text's characters: a byte above 0x80 that is not the last starts a character of
// two bytes (four in GB18030's four-byte form, see text/gbk_text.h), CR LF counts as one,
// every other byte is one. Gives their number.
int split_into_characters(const std::string& text, std::vector<std::string>& characters);

// The distinct items of `text` in their first order, joined by `separator`. The items are
// the pieces between separators when `split_at_separator`, else the characters.
std::string distinct_items_of_text(const std::string& text, const std::string& separator, bool split_at_separator);
