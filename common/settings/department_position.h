#pragma once
// The department and position lists of data.ini (keys "部门" and "职位"), as the console's
// staff panel and the member client's profile window keep them: the combo boxes are
// filled from them, and a typed department or position is added unless the list already
// holds it somewhere.

#include <string>
#include <vector>

// The items of both lists, empty first items included (see split_settings_list). A list
// is read whole, so a long one shows its last items rather than a cut one.
struct department_position_lists {
    std::vector<std::string> departments;  // the programs' text form
    std::vector<std::string> positions;    // the programs' text form
};

department_position_lists read_department_position_lists(const std::string& settings_path);

// Whether the stored list value holds `item` anywhere, ignoring the case of ASCII letters.
// The search runs over the whole value, not item by item, so a text that is part of an
// item counts as present.
bool settings_list_mentions(const std::string& list_value, const std::string& item);

// Whether a typed department or position holds the list separator "，". Stored, it
// would read back as two items, so such an item is refused rather than split.
bool holds_settings_list_separator(const std::string& item);

// What the user is told when a department or position holds "，".
const std::string& list_separator_refusal_message();

struct department_position_addition {
    bool department_added = false;
    bool position_added = false;
    // The department or the position holds "，": that one was not written; the other was
    // added all the same.
    bool department_refused = false;
    bool position_refused = false;
    bool write_failed = false;  // data.ini could not be written: an item to add is missing
};

// Appends the department to "部门" and the position to "职位", each only when it is not
// empty, holds no "，" and is not yet mentioned in its list. Each check and its append are
// one step on the file, so two adders at once never append the same item twice.
department_position_addition add_to_department_position_lists(const std::string& settings_path,
                                                              const std::string& department,
                                                              const std::string& position);

// The messages that an addition shows, in order: the refusal of a text holding "，", then
// "添加失败" when data.ini could not be written. None when everything went in.
std::vector<std::string> department_position_addition_messages(const department_position_addition& addition);
