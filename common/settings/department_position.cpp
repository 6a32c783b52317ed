#include "settings/department_position.h"

#include "platform/logging.h"
#include "settings/ini_file.h"
#include "settings/settings_file.h"
#include "text/encoding.h"
#include "text/gbk_text.h"

#include <limits>
#include <optional>

namespace {

const std::string& department_key() {
    static const std::string key = "部门"_gbk;
    return key;
}

const std::string& position_key() {
    static const std::string key = "职位"_gbk;
    return key;
}

// The whole list: an item near the end of a long list must still be found.
std::string whole_list(const std::string& path, const std::string& name) {
    return read_profile_string(path, name, name, std::numeric_limits<std::size_t>::max());
}

// Adds the item unless it is empty or mentioned; true when it was appended, false when it
// was not needed; nullopt when the file could not be written.
std::optional<bool> add_item(const std::string& path, const std::string& name, const std::string& item) {
    if (item.empty() || settings_list_mentions(whole_list(path, name), item))
        return false;
    bool appended = false;
    const bool written = update_profile_string(path, name, name, [&](const std::string& list) {
        // Checked again inside the update: another adder may have come first.
        if (settings_list_mentions(list, item))
            return list;
        appended = true;
        return list + settings_list_separator() + item;
    });
    if (!written)
        return std::nullopt;
    return appended;
}

}  // namespace

department_position_lists read_department_position_lists(const std::string& settings_path) {
    return {split_settings_list(whole_list(settings_path, department_key())),
            split_settings_list(whole_list(settings_path, position_key()))};
}

bool settings_list_mentions(const std::string& list_value, const std::string& item) {
    return gbk_find(list_value, item, 0, true) != gbk_npos;
}

bool holds_settings_list_separator(const std::string& item) {
    return gbk_find(item, settings_list_separator()) != gbk_npos;
}

const std::string& list_separator_refusal_message() {
    static const std::string message = "部门和职位不能含有“，”"_gbk;
    return message;
}

department_position_addition add_to_department_position_lists(const std::string& settings_path,
                                                              const std::string& department,
                                                              const std::string& position) {
    department_position_addition addition;
    // Each text on its own: a refused one keeps nothing else from being added.
    addition.department_refused = holds_settings_list_separator(department);
    addition.position_refused = holds_settings_list_separator(position);
    if (addition.department_refused || addition.position_refused)
        qCWarning(log_settings, "a department or position holding the list separator was not added");
    std::optional<bool> department_added = false;
    if (!addition.department_refused)
        department_added = add_item(settings_path, department_key(), department);
    std::optional<bool> position_added = false;
    if (!addition.position_refused)
        position_added = add_item(settings_path, position_key(), position);
    addition.department_added = department_added.value_or(false);
    addition.position_added = position_added.value_or(false);
    addition.write_failed = !department_added || !position_added;
    return addition;
}

std::vector<std::string> department_position_addition_messages(const department_position_addition& addition) {
    std::vector<std::string> messages;
    if (addition.department_refused || addition.position_refused)
        messages.push_back(list_separator_refusal_message());
    if (addition.write_failed)
        messages.push_back("添加失败"_gbk);
    return messages;
}
