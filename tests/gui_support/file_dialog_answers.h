#pragma once
// Answering the file dialogs that a command opens, as a user would: each answer is taken by
// the next file dialog shown, in order. An answer is a path (UTF-8) to choose, or none to
// cancel. The dialogs are Qt's own, so this works offscreen.

#include <optional>
#include <string>
#include <vector>

using file_dialog_answer = std::optional<std::string>;

// Queues the answers (after any still waiting).
void answer_file_dialogs(std::vector<file_dialog_answer> answers);
// How many queued answers no dialog has taken yet.
std::size_t unused_file_dialog_answers();
// Forgets the answers still waiting (a test's end).
void clear_file_dialog_answers();
