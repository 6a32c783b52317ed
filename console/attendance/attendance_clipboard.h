#pragma once
// The text that "复制此行" puts on the clipboard: one labelled line per value of columns 1
// to 8 (remark, message and status are not copied), CR LF between lines, full-width colons,
// no line break after the last. GBK.

#include "models/report_model.h"

#include <string>

std::string attendance_clipboard_text(const report_cells& row);
