#pragma once
// The one edge between the programs' texts (GB18030, see text/encoding.h) and Qt's QString.

#include <QString>
#include <string>

QString to_qstring(const std::string& gbk);
std::string from_qstring(const QString& text);
