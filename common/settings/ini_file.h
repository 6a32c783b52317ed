#pragma once
// Windows profile (INI) files: sections of "key=value" lines, bytes kept as they are (the
// programs' GB18030, so a file written in GBK reads as it did).
//
// Section and key names compare ignoring the case of ASCII letters; leading bytes 1 to 32
// of the path and the names are skipped, and trailing white space of the names is ignored.
// A value reads without the white space around it and without one pair of matching
// quotes ('...' or "...") around it. A missing file, section or key reads as empty; so
// does a file that cannot be read (a folder, no permission, a read error, or larger than a
// settings file can be: max_settings_file_bytes), whose reason goes to standard error.
//
// Every call is complete in itself: calls of all threads are serialised, and a write
// reads the file, builds the new content (CRLF line ends) and replaces the file with a
// temporary file renamed over it, so a reader never sees half a file.

#include <cstddef>
#include <functional>
#include <string>

// The longest value a read gives (a Windows buffer of 10240 bytes with its zero).
inline constexpr std::size_t profile_read_limit = 10239;

// The value of `key` in `section`, at most `max_bytes` bytes, cut before a character that
// would not fit whole; empty when absent.
std::string read_profile_string(const std::string& path, const std::string& section, const std::string& key,
                                std::size_t max_bytes = profile_read_limit);

// Writes `value`, creating the file, the section and the key as needed and keeping every
// other line. CR, LF and NUL in the value become blanks, so a value stays on its line.
// False when the path or a name is empty, a name holds CR, LF or NUL, the folder does
// not exist, the file cannot be read or replaced, or the new file would be larger than a
// read takes in (max_settings_file_bytes); the old file is then kept.
bool write_profile_string(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& value);

// Reads the whole value (no length limit) and writes `change(value)` in one step, with no
// other call in between.
bool update_profile_string(const std::string& path, const std::string& section, const std::string& key,
                           const std::function<std::string(const std::string&)>& change);
