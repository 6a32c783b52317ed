#pragma once
// The tests are written in UTF-8 literals: as a window shows them (QString) and as the
// core holds them (GBK).

#include "text/encoding.h"

#include <QString>

#include <string>

inline QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

inline std::string gbk(const char* utf8) {
    return utf8_to_gbk(utf8);
}
