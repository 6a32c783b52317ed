#pragma once
// What the console's export items ("导出人事excel", "导出考勤excel", ...) do around the
// list's export (list_export.h): ask for the file, take the list's rows, write them off the
// GUI thread while the window is busy (still painting), and say "导出失败" when the file
// could not be saved (the file that was there is then kept). The handler returns once the
// file is chosen; the writing ends later.

#include "models/report_model.h"
#include "ui/xls_file_dialog.h"

#include <string>
#include <vector>

class QWidget;

// `titles` are GBK. A cancelled dialog ends the handler with nothing written.
void handle_list_export(QWidget* owner, xls_file_dialog& dialog, const report_model& list,
                        std::vector<std::string> titles);
