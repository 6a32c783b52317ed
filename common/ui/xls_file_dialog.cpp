/*
 * Runs a non-native file dialog for .xls sheets in save or open mode and returns the chosen path,
 * or nullopt when cancelled. A save path gets its suffix first and only then is checked for an
 * existing file, so the replace question names the file that would really be written; a refused
 * replacement reopens the dialog. The last accepted path is kept and preselected the next time.
 */
#include "ui/xls_file_dialog.h"

#include "text/encoding.h"
#include "ui/message_box.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

xls_file_dialog::xls_file_dialog(std::string object_name, mode kind)
    : object_name_(std::move(object_name)), kind_(kind) {}

std::string with_xls_suffix(const std::string& path) {
    const QString name = QString::fromStdString(path);
    // Case-insensitive: "a.XLS" is kept as it is, while "a.xlsx" becomes "a.xlsx.xls".
    if (name.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return path;
    return path + ".xls";
}

std::optional<std::string> xls_file_dialog::ask(QWidget* parent) {
    for (;;) {
        QFileDialog dialog(parent);
        dialog.setObjectName(QString::fromStdString(object_name_));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The replace question comes after the suffix is added, from this dialog itself.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilter(QStringLiteral("工作表（*.xls） (*.xls)"));
        if (kind_ == mode::save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        if (!last_file_.empty())
            dialog.selectFile(QString::fromStdString(last_file_));
        // Cancel, or an accepted dialog with no file, leaves the loop without touching last_file_.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;

        std::string path = dialog.selectedFiles().first().toStdString();
        if (kind_ == mode::save) {
            path = with_xls_suffix(path);
            if (QFileInfo::exists(QString::fromStdString(path))) {
                const std::string question =
                    utf8_to_gbk(QFileInfo(QString::fromStdString(path)).fileName().toStdString()) +
                    "已存在，是否替换？"_gbk;
                if (show_message(question, {}, message_buttons::yes_no, parent) != message_answer::yes)
                    continue;  // back to the dialog, as a refused replacement does
            }
        }
        last_file_ = path;
        return path;
    }
}
