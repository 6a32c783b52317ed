/*
 * Asks for one line of text through a modal QInputDialog, or through the test hook when one is
 * installed.
 */
#include "ui/input_box.h"

#include "platform/qt_text.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

input_box_hook installed_hook;  // GUI thread only

}  // namespace

void set_input_box_hook(input_box_hook hook) {
    installed_hook = std::move(hook);
}

std::optional<std::string> ask_input(const input_request& request, QWidget* owner) {
    // An installed hook answers in place of the dialog, so no window is shown.
    if (installed_hook)
        return installed_hook(request);
    QInputDialog box(owner);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(to_qstring(request.title));
    box.setLabelText(to_qstring(request.prompt));
    box.setTextValue(to_qstring(request.initial_text));
    if (request.integer_only) {
        if (auto* edit = box.findChild<QLineEdit*>()) {
            // The pattern accepts the empty text and a lone sign, so a number can be typed step by
            // step; the validator is parented to the edit.
            static const QRegularExpression integer_text("[+-]?[0-9]*");
            edit->setValidator(new QRegularExpressionValidator(integer_text, edit));
        }
    }
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return from_qstring(box.textValue());
}
