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
    if (!path)
        return;
    const list_snapshot snapshot = take_list_snapshot(list, std::move(titles));
    office_result saved;
    run_while_busy(owner, [&] { saved = export_list_to_excel(snapshot, *path); });
    if (!saved)
        show_message("导出失败"_gbk, {}, message_buttons::ok, owner);
}
