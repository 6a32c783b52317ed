#include "settings/ini_file.h"

#include "platform/logging.h"
#include "settings/settings_file_read.h"
#include "text/gbk_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// Reads and writes of all threads go one at a time, so that a write's read-modify-replace
// never interleaves with another write.
std::mutex profile_mutex;

bool is_ini_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a';
}

std::string_view trim_ini_space(std::string_view text) {
    while (!text.empty() && is_ini_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_ini_space(text.back()))
        text.remove_suffix(1);
    return text;
}

// A path or a name as the profile functions use it.
std::string clean_name(const std::string& name) {
    return std::string(trim_ini_space(skip_leading_control_and_space(name)));
}

bool has_line_break_or_nul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

enum class line_kind { other, section, key };

struct parsed_line {
    line_kind kind = line_kind::other;
    std::string_view name;   // section or key name
    std::string_view value;  // key lines only, white space around it removed
};

parsed_line parse_line(std::string_view line) {
    parsed_line parsed;
    std::string_view text = trim_ini_space(line);
    if (text.empty() || text.front() == ';')
        return parsed;
    if (text.front() == '[') {
        // The last "]" that is a character of its own (0x5D can be a character's second byte).
        std::size_t close = gbk_rfind(text, "]");
        if (close != gbk_npos && close > 0) {
            parsed.kind = line_kind::section;
            parsed.name = text.substr(1, close - 1);
            return parsed;
        }
    }
    parsed.kind = line_kind::key;
    std::size_t equals = text.find('=');  // 0x3D is never a byte inside a character
    if (equals == std::string_view::npos) {
        parsed.name = text;
        return parsed;
    }
    parsed.name = trim_ini_space(text.substr(0, equals));
    parsed.value = trim_ini_space(text.substr(equals + 1));
    return parsed;
}

// CR LF, LF and a lone CR all end a line.
std::vector<std::string> split_lines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// The whole file; std::nullopt, with the reason logged, when it is there but
// cannot be read (a folder, unreadable, too large for a settings file). A missing file is
// empty.
std::optional<std::string> read_file(const std::string& path) {
    settings_file_content content = read_settings_file(path);
    if (content.state == settings_file_content::outcome::refused) {
        qCWarning(log_settings, "settings file %s not read: %s", path.c_str(), content.reason.c_str());
        return std::nullopt;
    }
    return std::move(content.bytes);
}

bool write_all(int fd, const std::string& content) {
    std::size_t written = 0;
    while (written < content.size()) {
        ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Logs why the settings file was not written: the system's reason, as errno tells it.
bool not_written(const std::string& path, const char* step) {
    const std::string reason = std::generic_category().message(errno);
    qCWarning(log_settings, "settings file %s not written: %s: %s", path.c_str(), step, reason.c_str());
    return false;
}

// Writes the content to a new file beside `path` and renames it over `path`.
bool replace_file(const std::string& path, const std::string& content) {
    static unsigned long counter = 0;  // guarded by profile_mutex
    std::filesystem::path target(path);
    std::filesystem::path temporary =
        target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                std::to_string(++counter) + ".tmp");
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return not_written(path, "creating its new content");
    struct stat old_file;
    if (::stat(path.c_str(), &old_file) == 0)
        ::fchmod(fd, old_file.st_mode & 07777);
    const char* failed = nullptr;
    if (!write_all(fd, content) || ::fsync(fd) != 0)
        failed = "writing its new content";
    if (::close(fd) != 0 && !failed)
        failed = "writing its new content";
    if (!failed && ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return not_written(path, failed ? failed : "putting the new content in its place");
}

struct key_position {
    std::optional<std::size_t> section_line;  // the section's header
    std::optional<std::size_t> key_line;      // the key, when the section holds it
    std::size_t insert_at = 0;                // where a new key of the section goes
};

// The first section of that name and the first key of that name in it.
key_position find_key(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    key_position found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        parsed_line line = parse_line(lines[i]);
        if (!found.section_line) {
            if (line.kind == line_kind::section && gbk_equal_ignore_case(line.name, section)) {
                found.section_line = i;
                found.insert_at = i + 1;
            }
            continue;
        }
        if (line.kind == line_kind::section)
            break;
        if (line.kind == line_kind::key && gbk_equal_ignore_case(line.name, key)) {
            found.key_line = i;
            break;
        }
        if (!trim_ini_space(lines[i]).empty())
            found.insert_at = i + 1;
    }
    return found;
}

// How many bytes of `text`, at most `limit`, hold whole characters: a value cut to the
// read limit never ends in part of a character.
std::size_t whole_characters_within(std::string_view text, std::size_t limit) {
    std::size_t whole = 0;
    while (whole < text.size()) {
        const std::size_t next = whole + gbk_char_length(text, whole);
        if (next > limit)
            break;
        whole = next;
    }
    return whole;
}

// A value as Windows gives it: one pair of matching quotes around it removed.
std::string unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string value_of(const std::vector<std::string>& lines, const key_position& position) {
    if (!position.key_line)
        return {};
    return unquote(parse_line(lines[*position.key_line]).value);
}

// A value written on one line: line breaks and NUL become blanks.
std::string one_line(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return value;
}

struct profile_target {
    std::string path, section, key;
    bool valid() const { return !path.empty() && !section.empty() && !key.empty(); }
};

profile_target clean_target(const std::string& path, const std::string& section, const std::string& key) {
    return {skip_leading_control_and_space(path), clean_name(section), clean_name(key)};
}

// Reads, changes and replaces the file; the caller holds profile_mutex.
bool rewrite_value(const profile_target& target, const std::function<std::string(const std::string&)>& change) {
    if (!target.valid() || has_line_break_or_nul(target.section) || has_line_break_or_nul(target.key))
        return false;
    std::optional<std::string> content = read_file(target.path);
    if (!content)
        return false;
    std::vector<std::string> lines = split_lines(*content);
    key_position position = find_key(lines, target.section, target.key);
    std::string value = one_line(change(value_of(lines, position)));

    if (position.key_line) {
        // Keep the key's spelling as the file has it.
        std::string_view name = parse_line(lines[*position.key_line]).name;
        lines[*position.key_line] = std::string(name) + "=" + value;
    } else if (position.section_line) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position.insert_at), target.key + "=" + value);
    } else {
        lines.push_back("[" + target.section + "]");
        lines.push_back(target.key + "=" + value);
    }

    std::string new_content;
    for (const std::string& line : lines)
        new_content += line + "\r\n";
    // A file larger than a read takes in reads as empty: written, it would lose every
    // setting it holds, the remembered name and the lists, from the next read on.
    if (new_content.size() > max_settings_file_bytes) {
        qCWarning(log_settings,
                  "settings file %s not written: it would grow to %zu bytes, more than the %zu bytes a read takes in",
                  target.path.c_str(), new_content.size(), max_settings_file_bytes);
        return false;
    }
    return replace_file(target.path, new_content);
}

}  // namespace

std::string read_profile_string(const std::string& path, const std::string& section, const std::string& key,
                                std::size_t max_bytes) {
    profile_target target = clean_target(path, section, key);
    if (!target.valid())
        return {};
    std::lock_guard lock(profile_mutex);
    std::optional<std::string> content = read_file(target.path);
    if (!content)
        return {};
    std::vector<std::string> lines = split_lines(*content);
    std::string value = value_of(lines, find_key(lines, target.section, target.key));
    if (value.size() > max_bytes)
        value.resize(whole_characters_within(value, max_bytes));
    return value;
}

bool write_profile_string(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& value) {
    profile_target target = clean_target(path, section, key);
    std::lock_guard lock(profile_mutex);
    return rewrite_value(target, [&](const std::string&) { return value; });
}

bool update_profile_string(const std::string& path, const std::string& section, const std::string& key,
                           const std::function<std::string(const std::string&)>& change) {
    profile_target target = clean_target(path, section, key);
    std::lock_guard lock(profile_mutex);
    return rewrite_value(target, change);
}
