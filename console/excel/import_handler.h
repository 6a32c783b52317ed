#pragma once
// What "导入人事excel" does around the import's core (sheet_import.h, staff_import.h): the
// staff list is emptied, the workbook chosen in the open dialog is read into it (its
// columns become the titles, 80 pixels each), and a worker stores a copy of those rows into
// the account's staff table, then says how many members were stored and how many failed.
// The list shows the workbook's rows until the next load.

#include "models/report_model.h"
#include "signin/session.h"
#include "ui/xls_file_dialog.h"

#include <string>
#include <vector>

class QWidget;

// `titles` are GBK; `signed_in` is copied when the store starts. A cancelled dialog ends
// the handler with the list empty and nothing stored.
void handle_staff_import(QWidget* owner, xls_file_dialog& dialog, report_model& staff,
                         const std::vector<std::string>& titles, const session& signed_in);

// The list's columns become `titles`, each `width` pixels wide.
void replace_list_columns(report_model& list, const std::vector<std::string>& titles, int width);
