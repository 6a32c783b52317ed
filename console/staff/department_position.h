#pragma once
// The department and position lists that the personnel panel offers, kept in data.ini
// under "部门" and "职位" (items each preceded by "，").

#include <string>
#include <vector>

struct department_position_lists {
    std::vector<std::string> departments;  // GBK, empty items included
    std::vector<std::string> positions;
};

department_position_lists read_department_position_lists(const std::string& settings_path);

// Appends each non-empty text to its list unless the list already contains it anywhere,
// Latin letters compared without case (a name inside a longer item counts as there).
void add_department_and_position(const std::string& settings_path, const std::string& department,
                                 const std::string& position);
