#pragma once
// The text that "复制本行" and "复制离职信息" put on the clipboard: one labelled line per
// value of columns 1 to 12 (the hidden address included, the status not), CR LF between
// lines, full-width colons, no line break after the last. GBK.

#include "models/report_model.h"

#include <string>

std::string staff_clipboard_text(const report_cells& row);
