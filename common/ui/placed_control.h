#pragma once
// Building a form's controls by their original names and places.

#include <QRect>
#include <QString>
#include <QWidget>

// A UTF-8 literal of the program's own texts as the widget shows it.
QString text_of(const char* utf8);

// Names the control and puts it at its place in its parent; gives it back.
template <typename T>
T* place(T* control, const char* name, const QRect& where) {
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(where);
    return control;
}
