#pragma once
// The file dialog of a workbook command: save or open, filter "工作表（*.xls）", no title.
// It offers the file last accepted through it (for the life of the object). A save adds
// ".xls" to a name without it and asks before an existing file is replaced.
//
// Qt's own dialog is used rather than the desktop's, so that it looks the same everywhere
// and tests can answer it offscreen.

#include <optional>
#include <string>

class QWidget;

class xls_file_dialog {
public:
    enum class mode { save, open };

    // `object_name`: the control's name, UTF-8 ("通用对话框1").
    xls_file_dialog(std::string object_name, mode kind);

    // The chosen file (UTF-8 path), or none when the dialog was cancelled.
    std::optional<std::string> ask(QWidget* parent);

    const std::string& last_file() const { return last_file_; }

private:
    std::string object_name_;
    mode kind_;
    std::string last_file_;
};

// The path with ".xls" added unless it ends in ".xls" (in any case).
std::string with_xls_suffix(const std::string& path);
