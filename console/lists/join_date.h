#pragma once
// Reading a join date back: `入会时间` is written as "2024年2月3日" (no leading zeros), but
// imported or older records may hold anything.

#include <QDate>

#include <optional>
#include <string>

// The date of a GBK text "<year>年<month>月<day>日" (leading zeros allowed, nothing around
// it); none for any other text or an impossible date.
std::optional<QDate> parse_join_date(const std::string& text);
