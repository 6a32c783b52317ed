/*
 * Refills the department and position combo boxes from the lists, and after an addition puts a
 * refused text back into its box.
 */
#include "ui/department_position_combos.h"

#include "platform/qt_text.h"

#include <QComboBox>

namespace {

void refill(QComboBox* combo, const std::vector<std::string>& items) {
    combo->clear();
    for (const std::string& item : items)
        combo->addItem(to_qstring(item));
    // Index 0 is the empty item the lists begin with, so both boxes start with nothing chosen.
    combo->setCurrentIndex(0);
}

}  // namespace

void show_department_position_lists(QComboBox* departments, QComboBox* positions,
                                    const department_position_lists& lists) {
    refill(departments, lists.departments);
    refill(positions, lists.positions);
}

void show_department_position_lists_after_addition(QComboBox* departments, QComboBox* positions,
                                                   const department_position_lists& lists,
                                                   const department_position_addition& addition) {
    // The typed texts are read before the refill, because clear() and selecting the first item
    // replace each box's edit text.
    const QString department = departments->currentText();
    const QString position = positions->currentText();
    show_department_position_lists(departments, positions, lists);
    if (addition.department_refused)
        departments->setEditText(department);
    if (addition.position_refused)
        positions->setEditText(position);
}
