#include "settings/settings_file.h"

#include "platform/run_directory.h"
#include "settings/ini_file.h"
#include "text/gbk_text.h"

std::string settings_file_path() {
    return run_directory() + "/data.ini";
}

std::string read_setting(const std::string& path, const std::string& name) {
    return read_profile_string(path, name, name);
}

bool write_setting(const std::string& path, const std::string& name, const std::string& value) {
    return write_profile_string(path, name, name, value);
}

const std::string& settings_list_separator() {
    static const std::string separator("\xA3\xAC");
    return separator;
}

bool append_to_settings_list(const std::string& path, const std::string& name, const std::string& item) {
    // The whole stored list, not the 10239 bytes a plain read gives: a long list must not
    // lose its tail when an item is added.
    return update_profile_string(path, name, name,
                                 [&](const std::string& list) { return list + settings_list_separator() + item; });
}

std::vector<std::string> split_settings_list(std::string_view value) {
    return split_text(value, settings_list_separator());
}
