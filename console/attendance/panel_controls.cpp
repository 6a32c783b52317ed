/*
 * Creates each panel control as a child of the panel, named and placed through place, and gives it
 * its text or its first state. uncheck_all clears the buttons of an exclusive group.
 */
#include "attendance/panel_controls.h"

#include "platform/qt_text.h"
#include "text/date_time_text.h"
#include "text/encoding.h"
#include "ui/placed_control.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QLabel* panel_label(QWidget* panel, const char* name, const QRect& where, const char* text, QWidget* box) {
    auto* label = place(new QLabel(text_of(text), panel), name, where);
    // Only a label given a box gets a buddy; a separator label such as the "-" between two time
    // boxes has none.
    if (box)
        label->setBuddy(box);
    return label;
}

QLineEdit* panel_edit_box(QWidget* panel, const char* name, const QRect& where) {
    return place(new QLineEdit(panel), name, where);
}

QComboBox* panel_combo_box(QWidget* panel, const char* name, const QRect& where) {
    auto* combo = place(new QComboBox(panel), name, where);
    combo->setEditable(true);
    // Typed text is accepted but never added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QDateEdit* panel_date_box(QWidget* panel, const char* name, const QRect& where) {
    auto* date = place(new QDateEdit(panel), name, where);
    date->setCalendarPopup(true);
    date->setDisplayFormat(text_of("yyyy年M月d日"));
    // Starts at today's date so a panel opened without a record still shows a valid date.
    date->setDate(current_date_time().date());
    return date;
}

QPushButton* panel_button(QWidget* panel, const char* name, const QRect& where, const char* text) {
    return place(new QPushButton(text_of(text), panel), name, where);
}

QRadioButton* panel_radio(QButtonGroup* group, QWidget* panel, const char* name, const QRect& where, const char* text) {
    auto* radio = place(new QRadioButton(text_of(text), panel), name, where);
    group->addButton(radio);
    return radio;
}

void uncheck_all(QButtonGroup* group) {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is turned off for
    // the loop and restored afterwards.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}
