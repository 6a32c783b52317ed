#pragma once
// The console's export commands ("导出人事excel", "导出考勤excel", ...): ask for the file,
// take the list's rows, write them off the GUI thread while the window is busy (still
// painting), and say "导出失败" when the file could not be saved (the file that was there is
// then kept). The command returns once the file is chosen; the writing ends later.

#include "ui/report_list.h"
#include "ui/xls_file_dialog.h"

#include <string>
#include <vector>

class QWidget;

// `titles` are GBK. A cancelled dialog ends the command with nothing written.
void export_list_command(QWidget* owner, xls_file_dialog& dialog, const report_model& list,
                         std::vector<std::string> titles);
