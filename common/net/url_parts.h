#pragma once
// Taking an address apart, and putting outside values into one safely.

#include <optional>
#include <string>

// The host part of `url`, lower-cased. Without a label count: the text between the
// scheme ("https://", else "http://", put in front when the address has none) and the
// next "/"; `domain_only` keeps the last two labels. With a label count n: the last n + 2
// labels, one fewer with `domain_only`. `keep_port` keeps a ":port" that follows.
std::string url_host(const std::string& url, bool domain_only = false, bool keep_port = false,
                     std::optional<int> label_count = std::nullopt);

// The host and its ":port" for a log line: never a user, a password, a path or a query.
std::string url_host_for_log(const std::string& url);

// The port after the host's last ":" (as atoi reads it); else 443 for "https", 80 else.
int url_port(const std::string& url);

// The address from the first "/" after the host to its end, case and query kept; "/"
// when there is none.
std::string url_path(const std::string& url);

// True for an address that begins with "http://" or "https://" in any case: the only
// schemes the web layer speaks.
bool is_web_url(const std::string& url);
// True when the address names a scheme ("x://") other than http and https.
bool names_other_scheme(const std::string& url);

// The bytes with every byte but A-Z a-z 0-9 - . _ ~ written as %XX, so that a value
// cannot change the address it is put into.
std::string percent_encode(const std::string& bytes);
