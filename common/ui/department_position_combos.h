#pragma once
// The department and position combo boxes of the staff panel, the add-attendance
// panel and the member client's profile window, filled from data.ini's lists.

#include "settings/department_position.h"

class QComboBox;

// Replaces each combo box's items with its list (empty items included) and selects the
// first, which is the empty item the lists begin with.
void show_department_position_lists(QComboBox* departments, QComboBox* positions,
                                    const department_position_lists& lists);

// After an addition: refills both combo boxes as above, then puts a refused text (one
// holding "，") back into its box, to be mended.
void show_department_position_lists_after_addition(QComboBox* departments, QComboBox* positions,
                                                   const department_position_lists& lists,
                                                   const department_position_addition& addition);
