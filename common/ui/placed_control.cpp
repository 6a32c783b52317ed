#include "ui/placed_control.h"

#include "platform/qt_text.h"
#include "text/encoding.h"

QString text_of(const char* utf8) {
    // Through GBK, as every text of the programs, so that what shows is what is stored.
    return to_qstring(utf8_to_gbk(utf8));
}
