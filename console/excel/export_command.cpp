/*
 * Asks for the file, starts the list export as busy work and reports a failed save once the work
 * ends.
 */
#include "excel/export_command.h"

#include "excel/list_export.h"
#include "text/encoding.h"
#include "ui/busy_work.h"
#include "ui/message_box.h"

#include <optional>
#include <utility>

void export_list_command(QWidget* owner, xls_file_dialog& dialog, const report_model& list,
                         std::vector<std::string> titles) {
    const std::optional<std::string> path = dialog.ask(owner);
    // A cancelled dialog returns before any busy work starts.
    if (!path)
        return;
    // The window is busy until the file is written: a second command cannot start meanwhile.
    start_busy_work(
        owner,
        [snapshot = take_list_snapshot(list, std::move(titles)), path = *path] {
            return export_list_to_excel(snapshot, path);
        },
        [owner](const office_result& saved) {
            // Only a failure shows a message; a successful save is silent.
            if (!saved)
                show_message("导出失败"_gbk, {}, message_buttons::ok, owner);
        });
}
