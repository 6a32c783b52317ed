#pragma once
// What "导入人事excel" does around the import's core (sheet_import.h, staff_import.h): the
// staff list is emptied, the workbook chosen in the open dialog is read into it (its
// columns become the titles, 80 pixels each), and a worker stores a copy of those rows into
// the account's staff table, then says how many members were stored and how many failed.
// The list shows the workbook's rows until the next load.

#include "models/report_model.h"
#include "signin/session.h"
#include "ui/xls_file_dialog.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QWidget;

// How many imports are storing members (their workers count themselves out at the end, so
// the count is shared with them): the exit asks differently meanwhile.
using running_imports = std::shared_ptr<std::atomic<int>>;

// `titles` are GBK; `signed_in` is copied when the store starts. A cancelled dialog ends
// the handler with the list empty and nothing stored. `running` counts the store while it
// lasts.
void handle_staff_import(QWidget* owner, xls_file_dialog& dialog, report_model& staff,
                         const std::vector<std::string>& titles, const session& signed_in,
                         const running_imports& running);

// The list's columns become `titles`, each `width` pixels wide.
void replace_list_columns(report_model& list, const std::vector<std::string>& titles, int width);
