#pragma once
// The one edge between the programs' GBK texts and Qt's QString.

#include <QString>
#include <string>

QString to_qstring(const std::string& gbk);
std::string from_qstring(const QString& text);
