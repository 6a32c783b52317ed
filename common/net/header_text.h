#pragma once
// Request header texts: header lines, the default headers every request carries, the
// method table and the Base64 of proxy credentials. Texts are GBK byte strings.

#include <string>
#include <string_view>

// "GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT" for 0..7; a
// method outside 0..7 counts as 0.
int normalised_method(int method);
const char* method_verb(int method);

// Standard Base64 (RFC 4648) with "=" padding and no line breaks.
std::string base64_encode(std::string_view bytes);

// The trimmed text before / after the first ":" of a header line; empty when it has none.
std::string header_name(const std::string& line);
std::string header_value(const std::string& line);

inline constexpr const char* default_user_agent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
inline constexpr const char* form_content_type = "application/x-www-form-urlencoded";

// Which request the defaults are for: the request object sends its own User-Agent line
// and mends a lower-case "content-type"; the fetch sends the agent apart and does neither.
enum class header_defaults { request, fetch };

// Completes `headers` (lines joined by CR LF) with the default lines that it does not
// hold yet, each test a case-sensitive search anywhere in the text: "Accept: */*",
// "Referer: " + url, "Accept-Language: zh-cn", the User-Agent (request only) and, for a
// POST, "Content-Type: application/x-www-form-urlencoded".
void add_default_headers(std::string& headers, const std::string& url, int method,
                         header_defaults kind = header_defaults::request);
