#pragma once
// A one-line input box with OK and Cancel, on the GUI thread.

#include <functional>
#include <optional>
#include <string>

class QWidget;

struct input_request {
    std::string prompt;         // GBK
    std::string title;          // GBK
    std::string initial_text;   // GBK
    bool integer_only = false;  // only an optional sign and digits can be typed
};

// The text entered (GBK) on OK; none on Cancel.
std::optional<std::string> ask_input(const input_request& request, QWidget* owner = nullptr);

// Tests answer in place of the box; an empty hook restores the real box.
using input_box_hook = std::function<std::optional<std::string>(const input_request&)>;
void set_input_box_hook(input_box_hook hook);
