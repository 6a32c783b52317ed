/*
 * Reads one section of connection.ini and turns it into connection_settings, filling each missing
 * key except the password with a built-in default. read_connection_ini_section strips any
 * byte-order mark, turns UTF-16 into UTF-8, then walks the lines, collecting keys only while
 * inside a matching section header. The settings connect_database uses are loaded from the file
 * once and kept in a cache shared under a mutex, which set_active_connection_settings can replace.
 */
#include "db/connection_settings.h"

#include "db/server_address.h"
#include "platform/run_directory.h"
#include "settings/settings_file_read.h"

#include <QString>

#include <algorithm>
#include <mutex>
#include <optional>
#include <sstream>

namespace {

// Empty until the first active_connection_settings call or a set_active_connection_settings call;
// read and written only under active_mutex.
std::mutex active_mutex;
std::optional<connection_settings> active;

std::string lower_ascii(std::string text) {
    // Only ASCII A to Z change; UTF-8 bytes of 0x80 and above pass through, so a non-ASCII section
    // or key name compares byte for byte.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For an all-blank line `first` is the end and `last` the beginning, so the check yields an
    // empty text instead of an invalid range.
    return first < last ? std::string(first, last) : std::string();
}

// The file's text as UTF-8 (or the bytes as they are), without a byte-order mark.
std::string file_text(std::string bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return bytes.substr(3);
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF"))
        return bytes;
    std::u16string units;
    // Pairs start after the two-byte mark; an odd trailing byte is dropped. With FF FE 41 00 the
    // loop yields the unit 0x0041, "A".
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[little ? i : i + 1]);
        const auto high = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
        units.push_back(static_cast<char16_t>(high << 8 | low));
    }
    return QString::fromStdU16String(units).toStdString();
}

// A port is a number in 1..65535 written in ASCII digits; none given takes the default,
// anything else is 0 and fails the connection.
unsigned port_of(const std::string& text) {
    if (text.empty())
        return default_database_port;
    // At most five digits keeps std::stoul far from overflow; "70000" passes this check but fails
    // the range below and gives 0.
    if (text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const unsigned long value = std::stoul(text);
    return value >= 1 && value <= 65535 ? static_cast<unsigned>(value) : 0;
}

std::string unquoted(const std::string& value) {
    // Quotes come off only when both ends carry the same mark, so a lone `"` or `'x"` stays as
    // written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::string connection_ini_section::value(const std::string& key) const {
    auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
}

connection_ini_section read_connection_ini_section(const std::string& ini_path, const std::string& section) {
    connection_ini_section read;
    settings_file_content content = read_settings_file(ini_path);
    // Only a refused read sets a problem; a missing file falls through with no keys and no
    // problem.
    if (content.state == settings_file_content::outcome::refused) {
        read.problem = "connection.ini (" + ini_path + "): " + content.reason;
        return read;
    }
    auto& keys = read.keys;
    std::istringstream lines(file_text(std::move(content.bytes)));
    const std::string wanted = lower_ascii(section);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        line = trimmed(line);
        if (line.starts_with('[')) {
            const auto close = line.find(']');
            // "[ MySQL ]" matches "mysql"; a header without "]" or naming another section ends
            // collection until a matching header appears again.
            inside = close != std::string::npos && lower_ascii(trimmed(line.substr(1, close - 1))) == wanted;
            continue;
        }
        const auto equals = line.find('=');
        if (!inside || equals == std::string::npos || line.starts_with(';') || line.starts_with('#'))
            continue;
        // emplace leaves an existing key untouched, so the first value of a repeated key wins.
        keys.emplace(lower_ascii(trimmed(line.substr(0, equals))), unquoted(trimmed(line.substr(equals + 1))));
    }
    return read;
}

connection_settings load_connection_settings(const std::string& ini_path) {
    const connection_ini_section mysql = read_connection_ini_section(ini_path, "mysql");
    auto read = [&](const char* key) { return mysql.value(key); };
    connection_settings settings;
    settings.problem = mysql.problem;
    settings.host = read("host");
    if (settings.host.empty())
        settings.host = decode_server_address(stored_server_address);
    // An empty port takes the default; one that is not a number in 1..65535 becomes 0, which makes
    // the connection fail.
    settings.port = port_of(read("port"));
    settings.user = read("user");
    if (settings.user.empty())
        settings.user = default_database_user;
    settings.password = read("password");
    settings.database = read("database");
    if (settings.database.empty())
        settings.database = default_database_name;
    return settings;
}

std::string connection_settings_path() {
    return run_directory() + "/connection.ini";
}

connection_settings active_connection_settings() {
    std::lock_guard lock(active_mutex);
    // Later calls return the cached copy, so edits to the file after the first load are not seen.
    if (!active)
        active = load_connection_settings(connection_settings_path());
    return *active;
}

void set_active_connection_settings(const connection_settings& settings) {
    std::lock_guard lock(active_mutex);
    active = settings;
}
