#include "ui/department_position_combos.h"

#include "platform/qt_text.h"

#include <QComboBox>

namespace {

void refill(QComboBox* combo, const std::vector<std::string>& items) {
    combo->clear();
    for (const std::string& item : items)
        combo->addItem(to_qstring(item));
    combo->setCurrentIndex(0);
}

}  // namespace

void show_department_position_lists(QComboBox* departments, QComboBox* positions,
                                    const department_position_lists& lists) {
    refill(departments, lists.departments);
    refill(positions, lists.positions);
}
