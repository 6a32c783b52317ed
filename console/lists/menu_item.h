#pragma once
// An item of a list's pop-up menu: its text (UTF-8 literal, shown as written) and the
// name of the command it runs.

#include "platform/qt_text.h"
#include "text/encoding.h"

#include <QMenu>

inline QAction* add_menu_item(QMenu* menu, const char* command, const char* text) {
    QAction* item = menu->addAction(to_qstring(utf8_to_gbk(text)));
    item->setObjectName(command);
    return item;
}
