/*
 * Takes addresses apart by plain text search rather than a full parser: each function lower-cases
 * what it compares and finds its pieces with the gbk_ search helpers. url_host_for_log, url_port
 * and url_path all start from url_host, so they share its handling of a missing scheme, a port and
 * anything before an '@'. is_web_url and names_other_scheme tell which scheme an address names,
 * and percent_encode makes a value fit to go inside one.
 */
#include "net/url_parts.h"

#include "net/marker_text.h"
#include "text/gbk_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool starts_with(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

// 0-based position of the last "." strictly before `before`; -1 when there is none, and
// nothing lies before -1.
long last_dot_before(const std::string& text, long before) {
    if (before <= 0)
        return -1;
    // Searching from before - 1 keeps a dot exactly at `before` out of the result, so repeated
    // calls step leftwards one label at a time.
    std::size_t found = gbk_rfind(text, ".", static_cast<std::size_t>(before - 1));
    return found == gbk_npos ? -1 : static_cast<long>(found);
}

std::string without_port(const std::string& host, bool keep_port) {
    std::size_t colon = gbk_find(host, ":");
    return keep_port || colon == gbk_npos ? host : host.substr(0, colon);
}

std::string host_by_label_count(const std::string& url, bool domain_only, bool keep_port, int label_count) {
    // Both schemes are removed wherever they occur, and the first '/' left ends the host.
    std::string text = replace_all_text(replace_all_text(lower_ascii(url), "http://", ""), "https://", "");
    if (std::size_t slash = gbk_find(text, "/"); slash != gbk_npos)
        text.resize(slash);
    // p starts at the last character; each count moves it to the dot before.
    long p = static_cast<long>(text.size()) - 1;
    for (int i = 0; i < label_count; ++i)
        p = last_dot_before(text, p);
    // q opens the last kept label under domain_only; once p has reached -1, q and r stay -1 and
    // the whole text is kept. E.g. 'a.b.example.com' with 0 labels: p = 14, q = 11, r = 3, giving
    // 'example.com', or 'com' with domain_only; with 1 label r = 1, giving 'b.example.com'.
    long q = last_dot_before(text, p);
    std::string host;
    if (domain_only) {
        host = q < 0 ? text : text.substr(static_cast<std::size_t>(q) + 1);
    } else {
        long r = last_dot_before(text, q);
        host = q < 0 || r < 0 ? text : text.substr(static_cast<std::size_t>(r) + 1);
    }
    // A port stays attached to the last label until here, so 'example.com:8080' still counts as
    // two labels.
    return without_port(host, keep_port);
}

}  // namespace

std::string url_host(const std::string& url, bool domain_only, bool keep_port, std::optional<int> label_count) {
    if (label_count)
        return host_by_label_count(url, domain_only, keep_port, *label_count);
    std::string text = lower_ascii(url);
    // A trailing '/' guarantees an end marker, so an address with no path still yields its host.
    if (text.empty() || text.back() != '/')
        text += '/';
    std::string marker = "http://";
    if (starts_with(text, "https://"))
        marker = "https://";
    else if (gbk_find(text, "http://") == gbk_npos)
        text = "http://" + text;
    std::string host = text_between_markers(text, marker, "/");
    if (domain_only) {
        std::vector<std::string> labels = split_text(host, ".");
        if (labels.size() >= 2)
            host = labels[labels.size() - 2] + "." + labels.back();
    }
    return without_port(host, keep_port);
}

std::string url_host_for_log(const std::string& url) {
    std::string host = url_host(url, false, true);
    host.resize(std::min(host.size(), host.find_first_of("?#")));
    if (std::size_t at = host.rfind('@'); at != std::string::npos)
        host.erase(0, at + 1);
    return host;
}

int url_port(const std::string& url) {
    std::string host = url_host(url, false, true);
    // The last ':' is read, so 'u:p@h:81' gives 81; atoi gives 0 when no digits follow, and
    // callers must range-check.
    std::size_t colon = gbk_rfind(host, ":");
    if (colon != gbk_npos)
        return std::atoi(host.c_str() + colon + 1);
    return lower_ascii(url.substr(0, 5)) == "https" ? 443 : 80;
}

std::string url_path(const std::string& url) {
    std::string host = url_host(url);
    std::size_t at = host.empty() ? gbk_npos : gbk_find(url, host, 0, true);
    std::size_t slash = gbk_find(url, "/", at == gbk_npos ? 0 : at);
    return slash == gbk_npos ? std::string("/") : url.substr(slash);
}

bool is_web_url(const std::string& url) {
    std::string head = lower_ascii(url.substr(0, 8));
    return starts_with(head, "http://") || starts_with(head, "https://");
}

bool names_other_scheme(const std::string& url) {
    std::size_t marker = url.find("://");
    if (marker == std::string::npos)
        return false;
    std::string scheme = lower_ascii(url.substr(0, marker));
    // Only a text of scheme characters is a scheme; "a/b?u=http://x" names none.
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
        return false;
    for (unsigned char c : scheme)
        if (c >= 0x80 || !(std::isalnum(c) || c == '+' || c == '-' || c == '.'))
            return false;
    return scheme != "http" && scheme != "https";
}

std::string percent_encode(const std::string& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        // Everything outside the kept set becomes %XX in upper-case hex, e.g. a space gives '%20'
        // and the byte 0xC4 gives '%C4'.
        if (std::isalnum(c) && c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}
