#pragma once
// Driving a real window as a user does: typing into a box, clicking a button, both found
// by their control names; and reading what a control shows.

#include <QString>

#include <string>

class QWidget;

// Clears the box and types the GBK text into it: Latin characters as key presses, Chinese
// ones as an input method delivers them.
void type_into(QWidget& window, const char* box, const std::string& gbk_text);
// Clicks the button, which must be visible.
void click(QWidget& window, const char* button);
// Clicks the button, then lets the GUI thread run until the window takes input again (the
// work the click started has come back and shown its outcome) or is gone.
void click_and_wait(QWidget& window, const char* button);
// What the control shows: a box's or label's text, a button's caption, a group's title, a
// combo box's current text; empty for any other control.
QString shown_text(const QWidget& control);
