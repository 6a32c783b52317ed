#pragma once
// data.ini, the programs' settings beside the executable. Every setting lives in a section
// of its own name (section "user", key "user"). The department and position lists hold
// their items each preceded by the full-width comma "，", so a list that grew from empty
// begins with "，" and splits with an empty first item.

#include <string>
#include <string_view>
#include <vector>

// run_directory() + "/data.ini".
std::string settings_file_path();

// The value (at most 10239 bytes); empty when the file, the section or the key is absent.
std::string read_setting(const std::string& path, const std::string& name);
// Writes the value, creating the file, section and key as needed; false when it failed,
// also when the file would grow past what a read takes in (it then stays as it was).
bool write_setting(const std::string& path, const std::string& name, const std::string& value);

// The list separator, GBK A3 AC.
const std::string& settings_list_separator();
// Appends "，" and the item to the whole stored list in one step; false when it failed.
bool append_to_settings_list(const std::string& path, const std::string& name, const std::string& item);
// The items of a list value: split_text with "，".
std::vector<std::string> split_settings_list(std::string_view value);
