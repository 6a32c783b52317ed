#pragma once
// Message boxes. On the GUI thread the box is modal; asked for by a worker thread it is
// shown on the GUI thread and blocks only that worker until it is answered.

#include <functional>
#include <string>

class QWidget;

enum class message_buttons { ok, yes_no };
enum class message_answer { ok, yes, no };
enum class message_icon { none, information };

struct message_request {
    std::string text;   // GBK
    std::string title;  // GBK; "信息：" when the caller gives none
    message_buttons buttons = message_buttons::ok;
    message_icon icon = message_icon::none;
};

// Shows the box and returns the answer. An empty title shows "信息：".
message_answer show_message(const std::string& text, const std::string& title = {},
                            message_buttons buttons = message_buttons::ok, QWidget* owner = nullptr,
                            message_icon icon = message_icon::none);

// Tests replace the real box: the hook runs on the GUI thread in its place and answers.
// An empty hook restores the real box.
using message_box_hook = std::function<message_answer(const message_request&)>;
void set_message_box_hook(message_box_hook hook);
