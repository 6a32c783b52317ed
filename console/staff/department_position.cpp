/*
 * Reads and extends the department and position lists, each kept as one setting in the given file
 * and split into items by split_settings_list.
 */
#include "staff/department_position.h"

#include "settings/settings_file.h"
#include "text/encoding.h"
#include "text/gbk_text.h"

namespace {

void add_unless_contained(const std::string& path, const std::string& list_name, const std::string& item) {
    // Empty text is never appended.
    if (item.empty())
        return;
    // The test searches the whole stored setting text rather than single items, so adding "sales"
    // is skipped when "Sales Team" is already stored.
    if (gbk_find(read_setting(path, list_name), item, 0, true) != gbk_npos)
        return;
    append_to_settings_list(path, list_name, item);
}

}  // namespace

department_position_lists read_department_position_lists(const std::string& settings_path) {
    return {split_settings_list(read_setting(settings_path, "部门"_gbk)),
            split_settings_list(read_setting(settings_path, "职位"_gbk))};
}

void add_department_and_position(const std::string& settings_path, const std::string& department,
                                 const std::string& position) {
    add_unless_contained(settings_path, "部门"_gbk, department);
    add_unless_contained(settings_path, "职位"_gbk, position);
}
