#pragma once
// The controls of the attendance panels, each made with its control name (UTF-8 literal,
// as objectName), its place in the panel and its text, as the window always had them.

#include <QRect>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// A caption naming `box` (its buddy; none for a separator between two boxes).
QLabel* panel_label(QWidget* panel, const char* name, const QRect& place, const char* text, QWidget* box = nullptr);
QLineEdit* panel_edit_box(QWidget* panel, const char* name, const QRect& place);
// Editable: a department or position not in data.ini's lists can still be typed.
QComboBox* panel_combo_box(QWidget* panel, const char* name, const QRect& place);
// Shows the date as the duty date reads ("2024年2月3日") and starts at today.
QDateEdit* panel_date_box(QWidget* panel, const char* name, const QRect& place);
QPushButton* panel_button(QWidget* panel, const char* name, const QRect& place, const char* text);
// Unchecked, in the panel's one group.
QRadioButton* panel_radio(QButtonGroup* group, QWidget* panel, const char* name, const QRect& place, const char* text);

// Unchecks every button of an exclusive group (which by itself keeps one checked).
void uncheck_all(QButtonGroup* group);
